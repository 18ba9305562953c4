using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Pelko
{
    // Every property reads and writes the native transform in the game
    // object's slot itself: nothing is copied per frame and no access
    // allocates.
    /// <summary>
    /// Where a game object is and how it is drawn: its
    /// <see cref="Position"/>, <see cref="RotationDegrees"/>,
    /// <see cref="Scale"/> and <see cref="ZOrder"/>.
    /// </summary>
    /// <remarks>
    /// A game object's <see cref="SpriteRenderer"/> and
    /// <see cref="TextRenderer"/> draw it where its transform says. Reading
    /// and writing a transform costs no allocation. Get it from
    /// <see cref="Pelko.GameObject.Transform"/>; it is valid while its game
    /// object lives, and like the rest of the game API it belongs to the
    /// game's main thread.
    /// </remarks>
    public sealed unsafe partial class Transform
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
        // The id of the game object in the slot now; it differs from the
        // object's id as soon as the object is destroyed, so a stale
        // Transform never reaches the slot's next occupant.
        readonly ulong* slotId;
        // What the slot's id is compared with before an access in place: the
        // object's id, until the transform becomes a parent or a child. From
        // then on the id with its top bit set (LinkedBit), a value no slot
        // holds, so that one comparison, the one every access makes anyway,
        // sends its writes through the engine (which moves the descendants)
        // and a transform that is nobody's parent or child costs nothing
        // more, not even a field: a pass over many reads one cache line of
        // each.
        ulong inPlaceId;

        internal Transform(GameObject gameObject, IntPtr native, IntPtr slotId)
        {
            GameObject = gameObject;
            this.native = (NativeTransform*)native;
            this.slotId = (ulong*)slotId;
            inPlaceId = gameObject.Id;
        }

        /// <summary>The game object this is the transform of.</summary>
        public GameObject GameObject { get; }

        /// <summary>
        /// Where the game object stands in the world, which is the window's
        /// pixels while the <see cref="Camera"/> follows the window: origin at
        /// the top left corner, x to the right, y down; (0, 0) at first. A
        /// sprite is centred on it. Under a <see cref="Parent"/>, setting it
        /// puts the object there and changes its
        /// <see cref="LocalPosition"/> to match.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Vector2 Position
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return Live->Position; }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set
            {
                if (InPlace)
                    native->Position = value;
                else
                    SetLinked(WorldPosition, value.X, value.Y, 0);
            }
        }

        /// <summary>
        /// The turn about <see cref="Position"/> in the world, in degrees,
        /// counter-clockwise on screen; 0 at first. Any value is taken: 370
        /// draws as 10. Under a <see cref="Parent"/>, the parent's turn and
        /// <see cref="LocalRotationDegrees"/> together.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public double RotationDegrees
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return Live->RotationDegrees; }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set
            {
                if (InPlace)
                    native->RotationDegrees = value;
                else
                    SetLinked(WorldRotation, 0, 0, value);
            }
        }

        /// <summary>
        /// Factors on the drawn size, <see cref="Vector2.X"/> across and
        /// <see cref="Vector2.Y"/> down before the turn; (1, 1) at first. A
        /// negative factor mirrors. Under a <see cref="Parent"/>, the parent's
        /// scale times <see cref="LocalScale"/>, axis by axis.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Vector2 Scale
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return Live->Scale; }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set
            {
                if (InPlace)
                    native->Scale = value;
                else
                    SetLinked(WorldScale, value.X, value.Y, 0);
            }
        }

        /// <summary>
        /// The draw order among overlapping objects: a higher one is drawn
        /// later, over a lower one; 0 at first. Any int is taken.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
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
                return *slotId != (inPlaceId & ~LinkedBit);
            }
        }

        NativeTransform* Live
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                if (!InPlace && IsStale)
                    GameObject.ThrowDestroyed();
                return native;
            }
        }

        // True when the transform is live and may be written in place: its
        // object's slot, and nobody's parent or child. On the engine's thread
        // only.
        bool InPlace
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                EngineThread.Require();
                return *slotId == inPlaceId;
            }
        }
    }
}
