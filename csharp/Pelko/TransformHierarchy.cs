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

        // Set once this transform has had a parent or a child: from then on
        // its world values are written through the engine.
        bool linked;
        Transform parent;
        // Null until the first child comes.
        List<Transform> children;
        // Where marking a subtree for Destroy stands among the children.
        int markCursor;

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
                if (parent != null)
                    parent.children.Remove(this);
                parent = value;
                Link();
                if (value != null)
                {
                    value.Link();
                    if (value.children == null)
                        value.children = new List<Transform>();
                    value.children.Add(this);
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

        void Link()
        {
            linked = true;
            // No slot holds it: ids never reach the top bit, and a free
            // slot's id (all bits set) is this value only for the id 2^63 - 1.
            inPlaceId = id ^ (1UL << 63);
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
            if (parent != null && parent.children != null)
                parent.children.Remove(this);
            parent = null;
            if (children == null)
                return;
            foreach (Transform child in children)
                child.parent = null;
            children.Clear();
        }

        // Marks this game object and its descendants for Destroy, children
        // before their parents: each leaves the update pass at once and
        // waits in line for its OnDestroy. Without recursion, so that a deep
        // hierarchy can't exhaust the stack.
        internal void MarkSubtree()
        {
            Transform at = this;
            markCursor = 0;
            while (true)
            {
                Transform next = null;
                List<Transform> below = at.children;
                while (below != null && at.markCursor < below.Count)
                {
                    Transform child = below[at.markCursor++];
                    if (!child.GameObject.IsDestroyed)
                    {
                        next = child;
                        break;
                    }
                }
                if (next != null)
                {
                    next.markCursor = 0;
                    at = next;
                    continue;
                }
                at.GameObject.MarkForDestroy();
                if (at == this)
                    return;
                at = at.parent;
            }
        }

        internal bool HasChildren => children != null && children.Count > 0;
    }
}
