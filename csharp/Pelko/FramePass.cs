using System;
using System.Threading;

namespace Pelko
{
    // The update pass's work beside the game objects' updates: before them,
    // the delays that are due and the continuations posted to the game's
    // thread; after them, the tweens. A pass with none of it reads three
    // fields and calls nothing.
    internal static class FramePass
    {
        // Update passes begun, this domain's; the first is 1.
        internal static long Number;

        // What waits, kept here by its owners so that a pass without any
        // reads fields of this class alone.
        internal static int DelaysWaiting;
        internal static volatile bool WorkPosted;
        internal static int TweensRunning;

        internal static bool HasWorkBefore => DelaysWaiting != 0 || WorkPosted;

        internal static bool HasWorkAfter => TweensRunning != 0;

        // The failure that ends the pass, or null.
        internal static Exception RunBefore(double deltaSeconds)
        {
            try
            {
                if (DelaysWaiting != 0)
                    TimeDelays.Advance(deltaSeconds);
                if (WorkPosted)
                    GameThreadContext.RunPosted();
                return null;
            }
            catch (Exception failure)
            {
                EndAbort(failure);
                return failure;
            }
        }

        internal static Exception RunAfter(double deltaSeconds)
        {
            try
            {
                Tweens.Advance(deltaSeconds);
                return null;
            }
            catch (Exception failure)
            {
                EndAbort(failure);
                return failure;
            }
        }

        // The watchdog's abort is reported with the failure it caused; left
        // requested, it would end the engine's thread.
        static void EndAbort(Exception failure)
        {
            if (failure is ThreadAbortException)
                Thread.ResetAbort();
        }
    }
}
