using System;
using System.Runtime.CompilerServices;

namespace Pelko
{
    // The game's main thread, which runs the engine's frame loop: the only
    // thread on which the game API reaches the engine. Any other thread of
    // the game (its own threads, timers, thread pool work, finalizers) gets
    // InvalidOperationException from it, before anything of the engine's is
    // read or changed.
    internal static class EngineThread
    {
        // Whether this thread is the engine's: 0 not asked yet, 1 it is. Any
        // other thread asks each time, which costs it a native call.
        [ThreadStatic]
        static int known;

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal static void Require()
        {
            if (known != 1)
                RequireAsking();
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void RequireAsking()
        {
            if (Native.IsEngineThread())
            {
                known = 1;
                return;
            }
            // Raises the engine's refusal.
            Native.RequireEngineThread();
        }
    }
}
