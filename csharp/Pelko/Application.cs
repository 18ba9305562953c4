using System;

namespace Pelko
{
    /// <summary>
    /// The running game as a whole.
    /// </summary>
    public static class Application
    {
        /// <summary>
        /// Ends the game as closing its window does: the frame in progress is
        /// finished, then the window closes and pelko ends with exit status 0.
        /// Called before the window opens (in the entry's
        /// <see cref="Component.OnAttached"/>), the window opens and closes
        /// again at once.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void Quit() => Native.Quit();
    }
}
