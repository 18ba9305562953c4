using System;
using System.Runtime.CompilerServices;

namespace Pelko
{
    // The update pass in one call from the engine: a loop over the game
    // objects that never leaves managed code, rather than one call from the
    // engine into each object. It keeps the rules of the engine's own loop:
    // ascending slot order, objects made during the pass wait for the next
    // one, a destroyed object gets nothing more, and the first exception ends
    // the pass.
    public sealed partial class GameObject
    {
        // Every live game object at its slot, null where there is none. Set
        // when an object is made and cleared when it is destroyed; it grows
        // with the highest slot and never shrinks, so a pass allocates
        // nothing.
        static GameObject[] bySlot = new GameObject[64];
        // One past the highest slot in bySlot that holds an object.
        static int listedEnd;

        // Set by the pass right before it calls InvokeUpdate, taken by that
        // call alone: any InvokeUpdate that game code calls from there lets
        // its exceptions go as it always does.
        static bool passCall;
        static Exception passFailure;

        // Updates that this object's components still want: one for each
        // that overrides Update, one more for each whose overridden Start
        // has not run yet. The pass skips an object without any.
        int pendingCalls;

        // How many components override Start or Update, and the first of
        // them: with only one, an update calls it alone (the others have
        // nothing to run) and reads no list. A game object with few fields
        // fills one cache line, which is what a pass over many of them reads.
        Component firstCallable;
        int callableCount;

        // The engine's update pass, when the game assembly has it: the
        // update of every game object made before the pass, in slot order.
        // `firstNewId` is the id the next game object gets; objects from it
        // on were made during the pass. Returns the exception that ended the
        // pass early, or null.
        static unsafe object InvokeUpdatePass(double deltaSeconds, ulong firstNewId)
        {
            passFailure = null;
            ulong* usedSlots = (ulong*)Native.GetUsedSlotFlags();
            if (usedSlots == null)
                return null;
            GameObject[] objects = bySlot;
            int end = listedEnd;
            for (int slot = 0; slot < end; slot++)
            {
                GameObject gameObject = objects[slot];
                if (gameObject == null || gameObject.pendingCalls == 0 || gameObject.Id >= firstNewId)
                    continue;
                // Destroy takes an object off this list at once (off the
                // list of now, which may have grown since the pass began).
                // The engine empties a slot without it only at its end, and
                // in tests; a slot taken again is listed again by its new
                // object, so a free slot is all there is to see.
                if (gameObject.destroyed || (usedSlots[slot >> 6] & (1UL << (slot & 63))) == 0)
                {
                    gameObject.UnlistFromPass();
                    continue;
                }
                passCall = true;
                gameObject.InvokeUpdate(deltaSeconds);
                if (passFailure != null)
                {
                    Exception failure = passFailure;
                    passFailure = null;
                    return failure;
                }
            }
            return null;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        static bool TakePassCall()
        {
            bool taken = passCall;
            passCall = false;
            return taken;
        }

        static void PassFailed(Exception failure)
        {
            passFailure = failure;
        }

        void ListForPass()
        {
            int slot = (int)Index;
            if (slot >= bySlot.Length)
            {
                int length = bySlot.Length;
                while (length <= slot)
                    length *= 2;
                Array.Resize(ref bySlot, length);
            }
            bySlot[slot] = this;
            if (slot >= listedEnd)
                listedEnd = slot + 1;
        }

        void UnlistFromPass()
        {
            int slot = (int)Index;
            if (slot >= listedEnd || bySlot[slot] != this)
                return;
            bySlot[slot] = null;
            while (listedEnd > 0 && bySlot[listedEnd - 1] == null)
                listedEnd--;
        }

        void CountCalls(Component component)
        {
            ComponentOverrides overrides = ComponentOverrides.Of(component.GetType());
            if (!overrides.Update && !overrides.Start)
                return;
            if (overrides.Update)
                pendingCalls++;
            if (overrides.Start)
                pendingCalls++;
            if (callableCount++ == 0)
                firstCallable = component;
        }

        // `component` is about to start.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        void StartTaken(Component component)
        {
            if (ComponentOverrides.Of(component.GetType()).Start)
                pendingCalls--;
        }
    }
}
