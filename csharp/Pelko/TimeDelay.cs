using System;
using System.Collections.Generic;
using System.Threading.Tasks;

namespace Pelko
{
    public static partial class Time
    {
        /// <summary>
        /// A task that completes after <paramref name="seconds"/> of game
        /// time: <c>await Time.Delay(0.5)</c> in a component waits half a
        /// second of the game's clock, which stands still while the game is
        /// paused, then goes on on the game's main thread. It completes in
        /// the first update pass by whose beginning that much time has
        /// passed, and what awaits it runs in that pass, before the game
        /// objects' updates. A reload of the game's code drops it.
        /// </summary>
        /// <remarks><c>await Task.Delay(ms)</c>, <c>await Task.Yield()</c> and
        /// awaited I/O come back to the game's main thread as well, in the
        /// first update pass after they are done, but they count the wall
        /// clock's time.</remarks>
        /// <param name="seconds">Seconds of game time; 0 gives a task
        /// completed already.</param>
        /// <returns>The task.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="seconds"/>
        /// is negative, infinite or NaN.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Task Delay(double seconds)
        {
            if (!(seconds >= 0.0) || double.IsInfinity(seconds))
                throw new ArgumentOutOfRangeException(nameof(seconds), seconds,
                                                      "a delay is a finite number of seconds, 0 or more");
            EngineThread.Require();
            if (seconds == 0.0)
                return Task.FromResult(true);
            return TimeDelays.Start(seconds);
        }
    }

    // The delays of Time.Delay waiting for game time.
    internal static class TimeDelays
    {
        // Completed within a second's billionth of their end, as coroutines
        // are.
        const double SecondsTolerance = 1e-9;

        struct Waiting
        {
            internal TaskCompletionSource<bool> Completion;
            internal double SecondsLeft;
        }

        static readonly List<Waiting> waiting = new List<Waiting>();
        static readonly List<TaskCompletionSource<bool>> due = new List<TaskCompletionSource<bool>>();

        internal static Task Start(double seconds)
        {
            // What awaits it goes through the game thread's queue, in order,
            // rather than inside Advance.
            var completion = new TaskCompletionSource<bool>(TaskCreationOptions.RunContinuationsAsynchronously);
            waiting.Add(new Waiting { Completion = completion, SecondsLeft = seconds });
            FramePass.DelaysWaiting = waiting.Count;
            return completion.Task;
        }

        // This pass's time off every delay; those that reach their end
        // complete, in the order they were made.
        internal static void Advance(double deltaSeconds)
        {
            int kept = 0;
            for (int i = 0; i < waiting.Count; i++)
            {
                Waiting delay = waiting[i];
                delay.SecondsLeft -= deltaSeconds;
                if (delay.SecondsLeft > SecondsTolerance)
                    waiting[kept++] = delay;
                else
                    due.Add(delay.Completion);
            }
            waiting.RemoveRange(kept, waiting.Count - kept);
            FramePass.DelaysWaiting = waiting.Count;
            try
            {
                foreach (TaskCompletionSource<bool> completion in due)
                    completion.TrySetResult(true);
            }
            finally
            {
                due.Clear();
            }
        }
    }
}
