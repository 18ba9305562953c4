using System.Collections.Generic;

namespace Pelko
{
    // The running tweens, in the order they were made, moved by the update
    // pass after the game objects' updates.
    internal static class Tweens
    {
        static readonly List<Tween> all = new List<Tween>();
        static bool advancing;

        internal static void Add(Tween tween)
        {
            all.Add(tween);
            FramePass.TweensRunning++;
        }

        internal static void Stopped()
        {
            // The last one stopped outside a pass: nothing is left to move,
            // and the pass won't look again.
            if (--FramePass.TweensRunning == 0 && !advancing)
                all.Clear();
        }

        internal static void Advance(double deltaSeconds)
        {
            if (advancing)
                return;
            advancing = true;
            try
            {
                // Those made meanwhile are at the end, and wait for the next
                // pass.
                for (int i = 0; i < all.Count; i++)
                {
                    Tween tween = all[i];
                    if (tween.IsRunning)
                        tween.Advance(deltaSeconds);
                }
            }
            finally
            {
                advancing = false;
                int kept = 0;
                for (int i = 0; i < all.Count; i++)
                {
                    if (all[i].IsRunning)
                        all[kept++] = all[i];
                }
                all.RemoveRange(kept, all.Count - kept);
            }
        }
    }
}
