using System;
using System.Collections;
using System.Threading.Tasks;

namespace Pelko
{
    /// <summary>
    /// A coroutine started with <see cref="Component.StartCoroutine"/>: the
    /// handle that <see cref="Component.StopCoroutine"/> stops it by. Yield
    /// it from another coroutine to wait until it has ended.
    /// </summary>
    public sealed class Coroutine
    {
        // Resumed within a second's billionth of its end: a sum of frame
        // times that should reach the wait exactly may fall short by a
        // rounding.
        const double SecondsTolerance = 1e-9;

        readonly IEnumerator routine;
        // What the last yield waits on; none of them set: the next pass.
        double secondsLeft;
        Func<bool> until;
        Coroutine awaited;
        Task task;
        // The update pass that last ran it: once per pass at most, also when
        // it was started during the pass.
        internal long LastPass;

        internal Coroutine(Component owner, IEnumerator routine)
        {
            Owner = owner;
            this.routine = routine;
            IsRunning = true;
        }

        /// <summary>
        /// True until the coroutine ends: its method returns or throws, it is
        /// stopped, or its component's game object is destroyed.
        /// </summary>
        public bool IsRunning { get; private set; }

        internal Component Owner { get; }

        // One update pass's turn: the wait goes on, or the method runs to its
        // next yield.
        internal void Resume(double deltaSeconds)
        {
            LastPass = FramePass.Number;
            if (secondsLeft > 0.0)
            {
                secondsLeft -= deltaSeconds;
                if (secondsLeft > SecondsTolerance)
                    return;
                secondsLeft = 0.0;
            }
            if (until != null)
            {
                bool met = false;
                bool answered = false;
                try
                {
                    met = until();
                    answered = true;
                }
                finally
                {
                    // A condition that throws ends the coroutine as its
                    // method would.
                    if (!answered)
                        End();
                }
                if (!met)
                    return;
                until = null;
            }
            if (awaited != null)
            {
                if (awaited.IsRunning)
                    return;
                awaited = null;
            }
            if (task != null)
            {
                if (!task.IsCompleted)
                    return;
                task = null;
            }
            Advance();
        }

        // Runs the method to its next yield and takes up what it yielded.
        internal void Advance()
        {
            LastPass = FramePass.Number;
            bool ended = true;
            object yielded = null;
            try
            {
                if (routine.MoveNext())
                {
                    yielded = routine.Current;
                    ended = false;
                }
            }
            finally
            {
                if (ended)
                    End();
            }
            // Stopped from within.
            if (!IsRunning)
                return;
            WaitFor(yielded);
        }

        void WaitFor(object yielded)
        {
            if (yielded == null)
                return;
            WaitForSeconds seconds = yielded as WaitForSeconds;
            if (seconds != null)
            {
                secondsLeft = seconds.Seconds;
                return;
            }
            WaitUntil condition = yielded as WaitUntil;
            if (condition != null)
            {
                until = condition.Condition;
                return;
            }
            Coroutine other = yielded as Coroutine;
            if (other != null)
            {
                awaited = other;
                return;
            }
            IEnumerator nested = yielded as IEnumerator;
            if (nested != null)
            {
                awaited = Owner.StartCoroutine(nested);
                return;
            }
            task = yielded as Task;
        }

        // Whichever way it ends, once.
        internal void End()
        {
            if (!IsRunning)
                return;
            IsRunning = false;
            until = null;
            awaited = null;
            task = null;
            Owner.CoroutineEnded(this);
        }
    }
}
