using System;
using System.Runtime.CompilerServices;

namespace Pelko
{
    internal static partial class Native
    {
        // As BindSlot, for a game object of new code taking over the live
        // slot `index` of the object `id` from the code that ran it before a
        // reload; zero when the slot isn't live with that id or has been taken
        // over already.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr AdoptSlot(GameObject gameObject, uint index, ulong id, out IntPtr slotId);

        // The transform and slot id of slot `index`, whoever holds it, for a
        // stand-in of a game object destroyed before a reload; zero for no
        // slot.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr StaleSlot(uint index, out IntPtr slotId);
    }
}
