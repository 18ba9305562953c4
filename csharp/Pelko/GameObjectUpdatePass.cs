using System;

namespace Pelko
{
    // The update pass in one call from the engine: a loop over the game
    // objects that never leaves managed code (it runs in InvokeUpdate),
    // rather than one call from the engine into each object. It keeps the
    // rules of the engine's own loop: ascending slot order, objects made
    // during the pass wait for the next one, a destroyed object gets nothing
    // more, and the first exception ends the pass.
    public sealed partial class GameObject
    {
        // Every live game object at its slot, null where there is none. Set
        // when an object is made and cleared when it is destroyed; it grows
        // with the highest slot and never shrinks, so a pass allocates
        // nothing.
        static GameObject[] bySlot = new GameObject[64];
        // Beside it, for the game objects that the pass updated before and
        // that have one component to call, started: that component, which
        // the pass then calls without reading its game object. Cleared as
        // soon as its object is destroyed or gets a second component to call.
        static Component[] soleBySlot = new Component[64];
        // One past the highest slot in bySlot that holds an object.
        static int listedEnd;

        // The pass in progress. passCall is set right before the pass calls
        // InvokeUpdate and taken by that call alone: an InvokeUpdate that
        // game code calls from there updates its own object and lets its
        // exceptions go, as it always does.
        static bool passCall;
        static ulong passFirstNewId;
        static unsafe ulong* passUsedSlots;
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
            FramePass.Number++;
            if (FramePass.HasWorkBefore)
            {
                Exception before = FramePass.RunBefore(deltaSeconds);
                if (before != null)
                    return before;
            }
            ulong* usedSlots = (ulong*)Native.GetUsedSlotFlags();
            if (usedSlots == null || listedEnd == 0)
                return FramePass.HasWorkAfter ? FramePass.RunAfter(deltaSeconds) : null;
            passFirstNewId = firstNewId;
            passUsedSlots = usedSlots;
            passFailure = null;
            passCall = true;
            // Any listed object will do as the entry.
            bySlot[listedEnd - 1].InvokeUpdate(deltaSeconds);
            passCall = false;
            Exception failure = passFailure;
            passFailure = null;
            if (failure == null && FramePass.HasWorkAfter)
                failure = FramePass.RunAfter(deltaSeconds);
            return failure;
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
                Array.Resize(ref soleBySlot, length);
            }
            bySlot[slot] = this;
            soleBySlot[slot] = null;
            if (slot >= listedEnd)
                listedEnd = slot + 1;
        }

        void UnlistFromPass()
        {
            int slot = (int)Index;
            if (slot >= listedEnd || bySlot[slot] != this)
                return;
            bySlot[slot] = null;
            soleBySlot[slot] = null;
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
            // A component carried over by a reload may have started already.
            if (overrides.Start && !component.Started)
                pendingCalls++;
            if (callableCount++ == 0)
                firstCallable = component;
            else if (bySlot[(int)Index] == this)
                soleBySlot[(int)Index] = null;
        }
    }
}
