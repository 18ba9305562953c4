using System;

namespace Pelko
{
    /// <summary>
    /// Yielded from a coroutine, waits until a condition holds: it is asked
    /// once per update pass, from the next one on, where the coroutine would
    /// run, and the coroutine goes on in the pass that finds it true.
    /// </summary>
    public sealed class WaitUntil
    {
        /// <summary>A wait for <paramref name="condition"/>.</summary>
        /// <param name="condition">Asked on the game's main thread; an
        /// exception it throws ends the coroutine and is reported as one from
        /// <see cref="Component.Update"/> is.</param>
        /// <exception cref="ArgumentNullException"><paramref name="condition"/>
        /// is null.</exception>
        public WaitUntil(Func<bool> condition)
        {
            if (condition == null)
                throw new ArgumentNullException(nameof(condition));
            Condition = condition;
        }

        internal Func<bool> Condition { get; }
    }
}
