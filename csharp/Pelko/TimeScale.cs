using System;

namespace Pelko
{
    public static partial class Time
    {
        /// <summary>
        /// The frame time being updated, in seconds, as a float for
        /// <see cref="Vector2"/> arithmetic: <see cref="DeltaSeconds"/>, at
        /// the game's <see cref="Scale"/>.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static float DeltaTime => (float)Native.GetDeltaSeconds();

        /// <summary>
        /// The same frame time without <see cref="Scale"/>: what the window's
        /// clock measured, for what must go on while game time is slowed or
        /// stopped (a pause menu's own animation). 0 before the first updated
        /// frame.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static float UnscaledDeltaTime => (float)Native.GetUnscaledDeltaSeconds();

        /// <summary>
        /// How fast game time runs: 1, the default, as the window's clock; 0.5
        /// at half speed; 0 stands it still while frames go on being drawn and
        /// updated. It scales <see cref="DeltaSeconds"/>,
        /// <see cref="DeltaTime"/>, <see cref="TotalSeconds"/> and the time
        /// that <see cref="Component.Update"/> receives, from the next updated
        /// frame on. <see cref="UnscaledDeltaTime"/> and
        /// <see cref="FrameCount"/> don't follow it. <see cref="Scene.Reload"/>
        /// sets it back to 1.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">Set to a negative
        /// value, NaN or infinity; the scale stays as it was.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static float Scale
        {
            get { return (float)Native.GetTimeScale(); }
            set
            {
                if (!(value >= 0) || float.IsInfinity(value))
                    throw new ArgumentOutOfRangeException(nameof(value), value,
                                                          "A time scale must be 0 or a positive finite number.");
                Native.SetTimeScale(value);
            }
        }
    }
}
