using System;

namespace Pelko
{
    // A game object as a reload carries it over: the new code's managed half
    // of a live object of the old code, taking over its slot and id, and the
    // stand-in for a reference to one destroyed before the reload.
    public sealed partial class GameObject
    {
        // The new code's half of the live object `id` in slot `index`. The
        // engine lets the old half go once every object has been carried
        // over, or this one if the reload can't carry the scene over.
        GameObject(ulong id, uint index, bool destroyedBefore)
        {
            Id = id;
            Index = index;
            IntPtr slotId;
            if (destroyedBefore)
            {
                destroyed = true;
                IntPtr stale = Native.StaleSlot(index, out slotId);
                if (stale == IntPtr.Zero)
                    throw new InvalidOperationException("There is no slot " + index + " for game object " + id + ".");
                transform = new Transform(this, stale, slotId);
                return;
            }
            IntPtr native = Native.AdoptSlot(this, index, id, out slotId);
            if (native == IntPtr.Zero)
                throw new InvalidOperationException("Game object " + id + " is no longer in slot " + index +
                                                    " to be carried over.");
            transform = new Transform(this, native, slotId);
            ListForPass();
        }

        // The transform without the check that it is live: a carried
        // reference to a destroyed object's transform is one still.
        internal Transform TransformEvenDestroyed => transform;

        internal static GameObject CarriedOver(ulong id, uint index) => new GameObject(id, index, false);

        internal static GameObject DestroyedStandIn(ulong id, uint index) => new GameObject(id, index, true);

        // The game objects the engine updates, in slot order.
        internal static GameObject[] Listed()
        {
            int count = 0;
            for (int slot = 0; slot < listedEnd; slot++)
            {
                if (bySlot[slot] != null && !bySlot[slot].IsDestroyed)
                    count++;
            }
            var listed = new GameObject[count];
            count = 0;
            for (int slot = 0; slot < listedEnd; slot++)
            {
                if (bySlot[slot] != null && !bySlot[slot].IsDestroyed)
                    listed[count++] = bySlot[slot];
            }
            return listed;
        }

        // A component carried over: attached as it was, without a second
        // OnAttached, and without a second Start once it has started.
        internal void AttachCarried(Component component, bool started)
        {
            component.GameObject = this;
            component.Started = started;
            components.Add(component);
            CountCalls(component);
            CountPhysicsCalls(component);
        }
    }
}
