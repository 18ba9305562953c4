using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.ExceptionServices;
using System.Threading;

namespace Pelko
{
    // The game's main thread as a SynchronizationContext: what is posted to
    // it, from any thread, runs in the next update pass before the game
    // objects' updates, in the order it was posted. So an await on the game's
    // thread comes back to it, and an exception that leaves an async void
    // method is reported as one from Update is. Posted work belongs to the
    // game's domain and goes with it when a reload unloads it.
    internal sealed class GameThreadContext : SynchronizationContext
    {
        static readonly GameThreadContext instance = new GameThreadContext();
        static readonly Queue<KeyValuePair<SendOrPostCallback, object>> posted =
            new Queue<KeyValuePair<SendOrPostCallback, object>>();
        // Exceptions that left async void methods, which the runtime posts
        // as work that rethrows them: each is the pass's failure as soon as
        // the work that raised it has returned, before any other work runs.
        static readonly Queue<ExceptionDispatchInfo> escaped = new Queue<ExceptionDispatchInfo>();
        // On the engine's thread, before any game code.
        internal static void Install() { SetSynchronizationContext(instance); }

        // Continuations posted and not yet run, which a reload drops.
        internal static int PostedCount
        {
            get
            {
                lock (posted)
                    return posted.Count;
            }
        }

        public override void Post(SendOrPostCallback callback, object state)
        {
            if (callback == null)
                throw new ArgumentNullException(nameof(callback));
            lock (posted)
            {
                ExceptionDispatchInfo failure = state as ExceptionDispatchInfo;
                if (failure != null)
                    escaped.Enqueue(failure);
                else
                    posted.Enqueue(new KeyValuePair<SendOrPostCallback, object>(callback, state));
                FramePass.WorkPosted = true;
            }
        }

        // On the game's thread at once; from another, it waits until the
        // game's thread has run it.
        public override void Send(SendOrPostCallback callback, object state)
        {
            if (callback == null)
                throw new ArgumentNullException(nameof(callback));
            if (Native.IsEngineThread())
            {
                callback(state);
                return;
            }
            using (var done = new ManualResetEventSlim())
            {
                Exception failure = null;
                Post(s =>
                {
                    try
                    {
                        callback(s);
                    }
                    catch (Exception exception)
                    {
                        failure = exception;
                    }
                    finally
                    {
                        done.Set();
                    }
                }, state);
                done.Wait();
                if (failure != null)
                    throw new TargetInvocationException(failure);
            }
        }

        public override SynchronizationContext CreateCopy() => this;

        // What was posted before this call; what it posts waits for the next
        // pass. An exception leaves the rest for the next pass too.
        internal static void RunPosted()
        {
            int count;
            lock (posted)
                count = posted.Count;
            ThrowEscaped();
            for (int i = 0; i < count; i++)
            {
                KeyValuePair<SendOrPostCallback, object> next;
                lock (posted)
                {
                    next = posted.Dequeue();
                    FramePass.WorkPosted = posted.Count != 0 || escaped.Count != 0;
                }
                next.Key(next.Value);
                ThrowEscaped();
            }
        }

        static void ThrowEscaped()
        {
            ExceptionDispatchInfo failure;
            lock (posted)
            {
                if (escaped.Count == 0)
                    return;
                failure = escaped.Dequeue();
                FramePass.WorkPosted = posted.Count != 0 || escaped.Count != 0;
            }
            // With the async method's own stack.
            failure.Throw();
        }
    }
}
