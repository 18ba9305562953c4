namespace Pelko
{
    // The values are SDL's game controller axes.
    /// <summary>
    /// An axis of a <see cref="Gamepad"/>: a stick's direction or a trigger's
    /// travel.
    /// </summary>
    public enum GamepadAxis
    {
        /// <summary>The left stick across: -1 left, 1 right.</summary>
        LeftX = 0,
        /// <summary>The left stick up and down: -1 up, 1 down, as y runs on
        /// the screen.</summary>
        LeftY = 1,
        /// <summary>The right stick across.</summary>
        RightX = 2,
        /// <summary>The right stick up and down, -1 up.</summary>
        RightY = 3,
        /// <summary>The left trigger (LT, L2): 0 let go, 1 pulled all the
        /// way.</summary>
        LeftTrigger = 4,
        /// <summary>The right trigger (RT, R2).</summary>
        RightTrigger = 5,
    }
}
