using System;

namespace Pelko
{
    /// <summary>
    /// Yielded from a coroutine, waits that many seconds of game time: the
    /// time <see cref="Time.DeltaSeconds"/> counts, which stands still while
    /// the game is paused. The coroutine goes on in the first update pass
    /// by whose end that much time has passed. One may be yielded again and
    /// again, by any number of coroutines.
    /// </summary>
    public sealed class WaitForSeconds
    {
        /// <summary>A wait of <paramref name="seconds"/>.</summary>
        /// <param name="seconds">Seconds of game time; 0 waits for the next
        /// update pass, as yielding null does.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="seconds"/>
        /// is negative, infinite or NaN.</exception>
        public WaitForSeconds(double seconds)
        {
            if (!(seconds >= 0.0) || double.IsInfinity(seconds))
                throw new ArgumentOutOfRangeException(nameof(seconds), seconds,
                                                      "a wait is a finite number of seconds, 0 or more");
            Seconds = seconds;
        }

        /// <summary>The seconds it waits.</summary>
        public double Seconds { get; }
    }
}
