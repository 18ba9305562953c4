using System;

namespace Pelko
{
    /// <summary>
    /// The game's time. It moves with updated frames only, so it stands still
    /// while the game is paused (while "ERROR" is shown, or paused in pelko's
    /// "Scene" window). Every member belongs to the game's main thread.
    /// </summary>
    public static partial class Time
    {
        /// <summary>
        /// The frame time being updated, in seconds: the time since the
        /// previous frame began, as <see cref="Component.Update"/> receives it.
        /// Outside the update pass, that of the last updated frame; 0 before
        /// the first.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static double DeltaSeconds => Native.GetDeltaSeconds();

        /// <summary>
        /// The sum of <see cref="DeltaSeconds"/> over every updated frame, this
        /// one included: the game's own clock, in seconds. It goes on across
        /// reloads of the game's code.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static double TotalSeconds => Native.GetTotalSeconds();

        /// <summary>
        /// The number of updated frames so far, this one included; 0 before the
        /// first. It goes on across reloads of the game's code.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static long FrameCount => Native.GetFrameCount();
    }
}
