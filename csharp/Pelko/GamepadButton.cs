namespace Pelko
{
    // The values are SDL's game controller buttons.
    /// <summary>
    /// A button of a <see cref="Gamepad"/>, named by its place on an Xbox
    /// pad: on other pads, the button in that place (on a PlayStation pad,
    /// <see cref="A"/> is the cross, <see cref="B"/> the circle).
    /// </summary>
    public enum GamepadButton
    {
        /// <summary>The bottom face button.</summary>
        A = 0,
        /// <summary>The right face button.</summary>
        B = 1,
        /// <summary>The left face button.</summary>
        X = 2,
        /// <summary>The top face button.</summary>
        Y = 3,
        /// <summary>Back (View, Select, Share).</summary>
        Back = 4,
        /// <summary>The guide button in the middle (Xbox, PS, Home); the
        /// system may take it.</summary>
        Guide = 5,
        /// <summary>Start (Menu, Options).</summary>
        Start = 6,
        /// <summary>The left stick pressed in.</summary>
        LeftStick = 7,
        /// <summary>The right stick pressed in.</summary>
        RightStick = 8,
        /// <summary>The left shoulder button (LB, L1).</summary>
        LeftShoulder = 9,
        /// <summary>The right shoulder button (RB, R1).</summary>
        RightShoulder = 10,
        /// <summary>Up on the direction pad.</summary>
        DPadUp = 11,
        /// <summary>Down on the direction pad.</summary>
        DPadDown = 12,
        /// <summary>Left on the direction pad.</summary>
        DPadLeft = 13,
        /// <summary>Right on the direction pad.</summary>
        DPadRight = 14,
    }
}
