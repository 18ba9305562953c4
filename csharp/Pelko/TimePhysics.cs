using System;

namespace Pelko
{
    public static partial class Time
    {
        /// <summary>
        /// The physics' step, in seconds: 1/60 at first. Each frame takes as
        /// many steps as the time since the last makes, at most 8, each after
        /// every <see cref="Component.FixedUpdate"/>; time beyond 8 steps is
        /// let go, so that a slow frame can't make the next slower still. It
        /// stays across reloads of the game's code.
        /// </summary>
        /// <exception cref="ArgumentException">Set to 0 or less, NaN or an
        /// infinity.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static double FixedDeltaSeconds
        {
            get { return Native.GetFixedDeltaSeconds(); }
            set
            {
                if (double.IsNaN(value) || double.IsInfinity(value) || value <= 0.0)
                    throw new ArgumentException(
                        "FixedDeltaSeconds must be a finite number greater than 0, not " +
                        value.ToString(System.Globalization.CultureInfo.InvariantCulture) + ".", nameof(value));
                Native.SetFixedDeltaSeconds(value);
            }
        }
    }
}
