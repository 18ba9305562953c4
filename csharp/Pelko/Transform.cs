using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Pelko
{
    // Where a game object is and how it is drawn. Every property reads and
    // writes the native transform in the game object's slot itself: nothing
    // is copied per frame and no access allocates. Like the rest of the game
    // API it belongs to the engine's thread: any other gets
    // InvalidOperationException.
    public sealed unsafe class Transform
    {
        // The native transform's layout.
        [StructLayout(LayoutKind.Sequential)]
        struct NativeTransform
        {
            public double RotationDegrees;
            public Vector2 Scale;
            public Vector2 Position;
            public int ZOrder;
        }

        readonly NativeTransform* native;
        // The id of the game object in the slot now; it differs from `id` as
        // soon as the object is destroyed, so a stale Transform never reaches
        // the slot's next occupant.
        readonly ulong* slotId;
        readonly ulong id;

        internal Transform(GameObject gameObject, IntPtr native, IntPtr slotId)
        {
            GameObject = gameObject;
            this.native = (NativeTransform*)native;
            this.slotId = (ulong*)slotId;
            id = gameObject.Id;
        }

        public GameObject GameObject { get; }

        // Window pixels, origin top left, y down.
        public Vector2 Position
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return Live->Position; }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set { Live->Position = value; }
        }

        // Counter-clockwise on screen.
        public double RotationDegrees
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return Live->RotationDegrees; }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set { Live->RotationDegrees = value; }
        }

        public Vector2 Scale
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return Live->Scale; }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set { Live->Scale = value; }
        }

        // Draw order among overlapping objects; higher is drawn later.
        public int ZOrder
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return Live->ZOrder; }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set { Live->ZOrder = value; }
        }

        // True once the game object has been destroyed. Only the engine's
        // thread may look: the slot is the engine's memory, which goes when
        // the engine does.
        internal bool IsStale
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                EngineThread.Require();
                return *slotId != id;
            }
        }

        NativeTransform* Live
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                if (IsStale)
                    GameObject.ThrowDestroyed();
                return native;
            }
        }
    }
}
