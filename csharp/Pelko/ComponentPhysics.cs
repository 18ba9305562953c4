namespace Pelko
{
    public abstract partial class Component
    {
        /// <summary>
        /// Called before each step of the physics, at the fixed rate of
        /// <see cref="Time.FixedDeltaSeconds"/>: zero, one or more times a
        /// frame, before the frame's <see cref="Update"/>. The place to push
        /// <see cref="Rigidbody2D"/>s. The component's <see cref="Start"/> runs
        /// before its first call. Does nothing unless overridden.
        /// </summary>
        public virtual void FixedUpdate()
        {
        }

        /// <summary>
        /// Called after the physics step in which one of the game object's
        /// colliders began to touch another's (neither a trigger). It runs
        /// outside the physics, so it may destroy game objects (its own too),
        /// make bodies or change velocities. Does nothing unless overridden.
        /// </summary>
        /// <param name="collision">The other game object and collider, and
        /// how they met.</param>
        public virtual void OnCollisionEnter2D(Collision2D collision)
        {
        }

        /// <summary>
        /// Called after the physics step in which two colliders that touched
        /// parted, or when one of them is destroyed (reported after the next step). As
        /// <see cref="OnCollisionEnter2D"/>. Does nothing unless overridden.
        /// </summary>
        /// <param name="collision">The other game object and collider.</param>
        public virtual void OnCollisionExit2D(Collision2D collision)
        {
        }

        /// <summary>
        /// Called after the physics step in which another collider came into
        /// one of the game object's triggers, or one of its colliders into
        /// another's trigger. As <see cref="OnCollisionEnter2D"/>. Does nothing
        /// unless overridden.
        /// </summary>
        /// <param name="other">The other game object's collider.</param>
        public virtual void OnTriggerEnter2D(Collider2D other)
        {
        }

        /// <summary>
        /// Called after the physics step in which a collider left the trigger
        /// (or the trigger left it), or when one of the two is
        /// destroyed (reported after the next step). Does nothing unless
        /// overridden.
        /// </summary>
        /// <param name="other">The other game object's collider.</param>
        public virtual void OnTriggerExit2D(Collider2D other)
        {
        }
    }
}
