using System;
using System.Collections.Generic;

namespace Pelko
{
    // Parents and children. The engine keeps who is whose parent and the
    // values relative to it, and moves the descendants whenever a parent
    // changes; the transforms in the slots stay the world values, read in
    // place as before. Only a transform that has been a parent or a child
    // sends its changes through the engine.
    public sealed unsafe partial class Transform
    {
        const int WorldPosition = 0, WorldRotation = 1, WorldScale = 2;
        const int LocalPositionValue = 3, LocalRotationValue = 4, LocalScaleValue = 5;

        static readonly Transform[] NoChildren = new Transform[0];
        // Set in inPlaceId once the transform has had a parent or a child.
        const ulong LinkedBit = 1UL << 63;

        // The managed side of a transform's links, kept by slot rather than
        // in the transform, whose size the update pass pays for.
        sealed class Links
        {
            public Transform Parent;
            // Null until the first child comes.
            public List<Transform> Children;
            // Where marking a subtree for Destroy stands among the children.
            public int MarkCursor;
        }

        // Null where the slot's transform has no links; grown with the
        // highest slot that has, never shrunk.
        static Links[] linksBySlot = new Links[0];

        // From now on its world values are written through the engine.
        bool linked => (inPlaceId & LinkedBit) != 0;

        // The links of a linked transform; null for any other.
        Links MyLinks => linked ? linksBySlot[GameObject.Index] : null;

        Transform parent => linked ? linksBySlot[GameObject.Index].Parent : null;

        List<Transform> children => linked ? linksBySlot[GameObject.Index].Children : null;

        /// <summary>
        /// The transform this one moves with, or null, the default. Set, the
        /// game object stays where it is in the world, and its
        /// <see cref="LocalPosition"/>, <see cref="LocalRotationDegrees"/> and
        /// <see cref="LocalScale"/> become relative to the new parent; it
        /// becomes the parent's last child. From then on the parent's moves,
        /// turns and scaling carry it along. A parent's
        /// <see cref="ZOrder"/> is not passed on. Destroying a parent destroys
        /// its children first.
        /// </summary>
        /// <exception cref="InvalidOperationException">Set to this transform or
        /// to one of its descendants, which would make the object its own
        /// ancestor; set to a parent whose <see cref="Scale"/> is 0 on an axis,
        /// where the object can't stay where it is; or called on a thread other
        /// than the game's main thread. The parent stays as it was.</exception>
        /// <exception cref="ObjectDisposedException">This game object or the
        /// new parent's has been destroyed.</exception>
        public Transform Parent
        {
            get
            {
                if (IsStale)
                    GameObject.ThrowDestroyed();
                return parent;
            }
            set
            {
                if (GameObject.IsDestroyed)
                    GameObject.ThrowDestroyed();
                if (value == parent)
                    return;
                if (value != null && value.GameObject.IsDestroyed)
                    throw new ObjectDisposedException("GameObject " + value.GameObject.Id,
                                                      "The new parent's game object has been destroyed.");
                GameObject above = value == null ? null : value.GameObject;
                int result = Native.SetParent(GameObject.Index, GameObject.Id, above != null,
                                              above == null ? 0 : above.Index, above == null ? 0 : above.Id);
                ThrowOnFailure(result, value);
                Links mine = Link();
                if (mine.Parent != null)
                    mine.Parent.MyLinks.Children.Remove(this);
                mine.Parent = value;
                if (value != null)
                {
                    Links parents = value.Link();
                    if (parents.Children == null)
                        parents.Children = new List<Transform>();
                    parents.Children.Add(this);
                }
            }
        }

        /// <summary>
        /// The transforms whose <see cref="Parent"/> this is, in the order they
        /// were given it; empty without any. A live view: it changes as
        /// children come and go.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public IReadOnlyList<Transform> Children
        {
            get
            {
                if (IsStale)
                    GameObject.ThrowDestroyed();
                return (IReadOnlyList<Transform>)children ?? NoChildren;
            }
        }

        /// <summary>
        /// Where the game object stands relative to its <see cref="Parent"/>:
        /// in the parent's frame, which moves, turns and scales with it.
        /// Without a parent, <see cref="Position"/> itself.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Vector2 LocalPosition
        {
            get
            {
                if (!linked)
                    return Position;
                Vector2 position, scale;
                double rotation;
                ReadLocal(out rotation, out scale, out position);
                return position;
            }
            set
            {
                if (linked)
                    SetLinked(LocalPositionValue, value.X, value.Y, 0);
                else
                    Position = value;
            }
        }

        /// <summary>
        /// The turn relative to the <see cref="Parent"/>'s, in degrees,
        /// counter-clockwise (clockwise under a parent mirrored on one axis,
        /// as the mirror shows it). Without a parent,
        /// <see cref="RotationDegrees"/> itself.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public double LocalRotationDegrees
        {
            get
            {
                if (!linked)
                    return RotationDegrees;
                Vector2 position, scale;
                double rotation;
                ReadLocal(out rotation, out scale, out position);
                return rotation;
            }
            set
            {
                if (linked)
                    SetLinked(LocalRotationValue, 0, 0, value);
                else
                    RotationDegrees = value;
            }
        }

        /// <summary>
        /// The scale relative to the <see cref="Parent"/>'s, axis by axis.
        /// Without a parent, <see cref="Scale"/> itself.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Vector2 LocalScale
        {
            get
            {
                if (!linked)
                    return Scale;
                Vector2 position, scale;
                double rotation;
                ReadLocal(out rotation, out scale, out position);
                return scale;
            }
            set
            {
                if (linked)
                    SetLinked(LocalScaleValue, value.X, value.Y, 0);
                else
                    Scale = value;
            }
        }

        // This transform's links, made when it becomes a parent or a child.
        // A reload's carried object: the engine kept its links with the slot,
        // the new code's mirror of them is made again, children in their
        // order.
        internal void CarryLinks(Transform carriedParent, List<Transform> carriedChildren)
        {
            if (carriedParent == null && carriedChildren.Count == 0)
                return;
            Links links = Link();
            links.Parent = carriedParent;
            links.Children = carriedChildren.Count == 0 ? null : carriedChildren;
        }

        Links Link()
        {
            if (linked)
                return linksBySlot[GameObject.Index];
            int slot = (int)GameObject.Index;
            if (slot >= linksBySlot.Length)
                Array.Resize(ref linksBySlot, Math.Max(64, Math.Max(slot + 1, linksBySlot.Length * 2)));
            Links made = new Links();
            linksBySlot[slot] = made;
            // No slot holds it: ids never reach the top bit, and a free
            // slot's id (all bits set) is this value only for the id 2^63 - 1.
            inPlaceId |= LinkedBit;
            return made;
        }

        void ReadLocal(out double rotation, out Vector2 scale, out Vector2 position)
        {
            if (!Native.GetLocalTransform(GameObject.Index, GameObject.Id, out rotation, out scale, out position))
                GameObject.ThrowDestroyed();
        }

        // A world value of a transform that is not written in place: a
        // destroyed one's, which throws, or a parent's or a child's.
        void SetLinked(int value, float x, float y, double degrees)
        {
            if (IsStale)
                GameObject.ThrowDestroyed();
            ThrowOnFailure(Native.SetTransformValue(GameObject.Index, GameObject.Id, value, x, y, degrees), null);
        }

        void ThrowOnFailure(int result, Transform newParent)
        {
            switch (result)
            {
                case 0:
                    return;
                case 2:
                    throw new ObjectDisposedException("GameObject " + newParent.GameObject.Id,
                                                      "The new parent's game object has been destroyed.");
                case 3:
                    throw new InvalidOperationException("GameObject " + GameObject.Id +
                                                        " can't be its own ancestor: the new parent is the object itself or one of its descendants.");
                case 4:
                    throw new InvalidOperationException("GameObject " + GameObject.Id +
                                                        " can't be placed there: its parent's scale is 0 on an axis.");
                default:
                    GameObject.ThrowDestroyed();
                    return;
            }
        }

        // The game object has left the engine: it leaves its parent's
        // children, and any children left become objects of their own.
        internal void Unlink()
        {
            Links mine = MyLinks;
            if (mine == null)
                return;
            if (mine.Parent != null && mine.Parent.MyLinks != null && mine.Parent.MyLinks.Children != null)
                mine.Parent.MyLinks.Children.Remove(this);
            if (mine.Children != null)
            {
                foreach (Transform child in mine.Children)
                {
                    Links below = child.MyLinks;
                    if (below != null)
                        below.Parent = null;
                }
            }
            linksBySlot[GameObject.Index] = null;
            inPlaceId &= ~LinkedBit;
        }

        // Marks this game object and its descendants for Destroy, children
        // before their parents: each leaves the update pass at once and
        // waits in line for its OnDestroy. Without recursion, so that a deep
        // hierarchy can't exhaust the stack.
        internal void MarkSubtree()
        {
            Transform at = this;
            Links atLinks = MyLinks;
            atLinks.MarkCursor = 0;
            while (true)
            {
                Transform next = null;
                List<Transform> below = atLinks.Children;
                while (below != null && atLinks.MarkCursor < below.Count)
                {
                    Transform child = below[atLinks.MarkCursor++];
                    if (!child.GameObject.IsDestroyed)
                    {
                        next = child;
                        break;
                    }
                }
                if (next != null)
                {
                    at = next;
                    atLinks = next.MyLinks;
                    atLinks.MarkCursor = 0;
                    continue;
                }
                at.GameObject.MarkForDestroy();
                if (at == this)
                    return;
                at = atLinks.Parent;
                atLinks = at.MyLinks;
            }
        }

        internal bool HasChildren
        {
            get
            {
                List<Transform> below = children;
                return below != null && below.Count > 0;
            }
        }
    }
}
