using System;
using System.Collections;
using System.Collections.Generic;

namespace Pelko
{
    public abstract partial class Component
    {
        // The coroutines running, in the order they started; null until the
        // first. Ended ones leave it at once, or after the turn that runs
        // them.
        List<Coroutine> coroutines;
        bool resumingCoroutines;

        // What a reload drops of this component's.
        internal int CoroutinesRunning => coroutines == null ? 0 : coroutines.Count;

        /// <summary>
        /// Starts a coroutine: a method that returns
        /// <see cref="System.Collections.IEnumerator"/> and waits with
        /// <c>yield return</c>. It runs at once up to its first yield, then
        /// on in the update passes, right after this component's
        /// <see cref="Update"/>, each time what it yielded has come: null, the
        /// next pass; a <see cref="WaitForSeconds"/>, that much game time; a
        /// <see cref="WaitUntil"/>, its condition; a <see cref="Coroutine"/>,
        /// its end; another method's <see cref="System.Collections.IEnumerator"/>,
        /// which is started as a coroutine and waited for; a
        /// <see cref="System.Threading.Tasks.Task"/>, its completion. Anything
        /// else waits for the next pass. Whatever it yields, it runs once per
        /// pass at most, and not again in the pass that started it.
        /// </summary>
        /// <remarks>
        /// A coroutine ends when its method returns, when it is stopped, and
        /// when its game object is destroyed. An exception from it ends it and
        /// is reported as one from <see cref="Update"/> is: standard error,
        /// pelko's "ERROR" window, the game paused. The game paused, it waits
        /// too: its <see cref="WaitForSeconds"/> count game time only.
        /// </remarks>
        /// <param name="routine">The coroutine's method called, such as
        /// <c>StartCoroutine(Blink(3))</c>.</param>
        /// <returns>The coroutine, for <see cref="StopCoroutine"/>.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="routine"/>
        /// is null.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">The component is not
        /// attached to a game object, or called on a thread other than the
        /// game's main thread.</exception>
        /// <exception cref="Exception">Whatever the method throws before its
        /// first yield.</exception>
        public Coroutine StartCoroutine(IEnumerator routine)
        {
            if (routine == null)
                throw new ArgumentNullException(nameof(routine));
            EngineThread.Require();
            GameObject owner = GameObject;
            if (owner == null)
                throw new InvalidOperationException("a component runs coroutines once it is attached to a game object");
            if (owner.IsDestroyed)
                owner.ThrowDestroyed();
            var coroutine = new Coroutine(this, routine);
            if (coroutines == null)
                coroutines = new List<Coroutine>();
            coroutines.Add(coroutine);
            owner.CoroutineStarted();
            coroutine.Advance();
            return coroutine;
        }

        /// <summary>
        /// Stops a coroutine of this component: it runs no further, and the
        /// code after its current yield never runs. A coroutine that has ended
        /// already is left as it is. Called from the coroutine itself, it
        /// ends at that yield.
        /// </summary>
        /// <param name="coroutine">What <see cref="StartCoroutine"/>
        /// returned.</param>
        /// <exception cref="ArgumentNullException"><paramref name="coroutine"/>
        /// is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="coroutine"/>
        /// was started by another component.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public void StopCoroutine(Coroutine coroutine)
        {
            if (coroutine == null)
                throw new ArgumentNullException(nameof(coroutine));
            EngineThread.Require();
            if (coroutine.Owner != this)
                throw new ArgumentException("the coroutine was started by another component", nameof(coroutine));
            coroutine.End();
        }

        /// <summary>
        /// Stops every coroutine of this component, as
        /// <see cref="StopCoroutine"/> does each one.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public void StopAllCoroutines()
        {
            EngineThread.Require();
            EndCoroutines();
        }

        internal void EndCoroutines()
        {
            if (coroutines == null)
                return;
            // End() takes each off the list unless a turn is running them.
            for (int i = coroutines.Count - 1; i >= 0; i--)
            {
                if (i < coroutines.Count)
                    coroutines[i].End();
            }
        }

        internal void CoroutineEnded(Coroutine coroutine)
        {
            if (!resumingCoroutines)
                coroutines.Remove(coroutine);
            if (GameObject != null)
                GameObject.CoroutineEnded();
        }

        // This pass's turn of the coroutines, after Update. Those started
        // during it have had theirs.
        internal void ResumeCoroutines(double deltaSeconds)
        {
            if (coroutines == null || coroutines.Count == 0)
                return;
            long pass = FramePass.Number;
            bool outermost = !resumingCoroutines;
            resumingCoroutines = true;
            try
            {
                for (int i = 0; i < coroutines.Count; i++)
                {
                    Coroutine coroutine = coroutines[i];
                    if (coroutine.IsRunning && coroutine.LastPass != pass)
                        coroutine.Resume(deltaSeconds);
                    if (GameObject.IsDestroyed)
                        break;
                }
            }
            finally
            {
                if (outermost)
                {
                    resumingCoroutines = false;
                    int kept = 0;
                    for (int i = 0; i < coroutines.Count; i++)
                    {
                        if (coroutines[i].IsRunning)
                            coroutines[kept++] = coroutines[i];
                    }
                    coroutines.RemoveRange(kept, coroutines.Count - kept);
                }
            }
        }
    }
}
