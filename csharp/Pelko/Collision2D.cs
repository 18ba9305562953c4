namespace Pelko
{
    /// <summary>
    /// A collision as <see cref="Component.OnCollisionEnter2D"/> and
    /// <see cref="Component.OnCollisionExit2D"/> see it, from the side of the
    /// game object that receives it.
    /// </summary>
    public sealed class Collision2D
    {
        internal Collision2D(Collider2D collider, Collider2D ownCollider, Vector2 point, Vector2 normal,
                             Vector2 relativeVelocity)
        {
            Collider = collider;
            OwnCollider = ownCollider;
            GameObject = collider.GameObject;
            Point = point;
            Normal = normal;
            RelativeVelocity = relativeVelocity;
        }

        /// <summary>The other game object; it may have been destroyed
        /// meanwhile (see <see cref="Pelko.GameObject.IsDestroyed"/>), when
        /// its destruction is what ended the contact.</summary>
        public GameObject GameObject { get; }

        /// <summary>The other game object's collider that was hit.</summary>
        public Collider2D Collider { get; }

        /// <summary>The receiving game object's own collider that was
        /// hit.</summary>
        public Collider2D OwnCollider { get; }

        /// <summary>Where the two touch, in window pixels. For an exit, the
        /// point between the two bodies' centres as they part.</summary>
        public Vector2 Point { get; }

        /// <summary>The direction, of length 1, from the other collider into
        /// the receiving one: the way the receiver is pushed. (0, 0) for an
        /// exit.</summary>
        public Vector2 Normal { get; }

        /// <summary>The receiving body's velocity less the other's, at the
        /// contact, in pixels per second, as the contact begins (before the
        /// collision changes it) or ends.</summary>
        public Vector2 RelativeVelocity { get; }
    }
}
