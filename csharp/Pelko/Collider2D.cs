using System;

namespace Pelko
{
    /// <summary>
    /// A shape of its game object for the physics: it collides, or with
    /// <see cref="IsTrigger"/> reports what enters it. The shapes are
    /// <see cref="BoxCollider2D"/> and <see cref="CircleCollider2D"/>.
    /// </summary>
    /// <remarks>
    /// A game object may carry several. Without a <see cref="Rigidbody2D"/>
    /// the object is static: others collide with it, and it moves only where
    /// game code puts its <see cref="Pelko.GameObject.Transform"/>. The shape
    /// is centred on the transform's <see cref="Transform.Position"/> moved by
    /// <see cref="Offset"/>, turns with the transform, and is not scaled by
    /// <see cref="Transform.Scale"/>. Its properties belong to the game's main
    /// thread.
    /// </remarks>
    public abstract class Collider2D : Component
    {
        // Every collider by the engine's id of it; a destroyed object's stays
        // until a new collider takes its id, so that the contacts its end
        // reported can still name it.
        static Collider2D[] byId = new Collider2D[64];

        uint id;
        bool registered;

        // Only the shapes of this assembly.
        internal Collider2D()
        {
        }

        /// <summary>
        /// True makes the collider a trigger: nothing collides with it, and
        /// <see cref="Component.OnTriggerEnter2D"/> and
        /// <see cref="Component.OnTriggerExit2D"/> report the colliders that
        /// come in and go out. False at first.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool IsTrigger
        {
            get { return Settings.Trigger != 0; }
            set
            {
                ColliderSettings settings = Settings;
                settings.Trigger = value ? 1 : 0;
                Settings = settings;
            }
        }

        /// <summary>
        /// Mass per area, which makes the <see cref="Rigidbody2D.Mass"/>: 1 at
        /// first, and 0 allowed.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a negative value, NaN or
        /// an infinity; the collider is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float Density
        {
            get { return Settings.Density; }
            set
            {
                PhysicsArguments.RequireNonNegative(value, "Density", nameof(value));
                ColliderSettings settings = Settings;
                settings.Density = value;
                Settings = settings;
            }
        }

        /// <summary>
        /// How much the collider resists sliding along another: 0 is ice;
        /// 0.4 at first. Two colliders in contact use the square root of the
        /// product of theirs.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a negative value, NaN or
        /// an infinity; the collider is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float Friction
        {
            get { return Settings.Friction; }
            set
            {
                PhysicsArguments.RequireNonNegative(value, "Friction", nameof(value));
                ColliderSettings settings = Settings;
                settings.Friction = value;
                Settings = settings;
            }
        }

        /// <summary>
        /// How much speed a collision gives back: 0 (the default) stops dead,
        /// 1 bounces back as fast as it came. Two colliders in contact use the
        /// greater of theirs.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a negative value, NaN or
        /// an infinity; the collider is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float Bounciness
        {
            get { return Settings.Bounciness; }
            set
            {
                PhysicsArguments.RequireNonNegative(value, "Bounciness", nameof(value));
                ColliderSettings settings = Settings;
                settings.Bounciness = value;
                Settings = settings;
            }
        }

        /// <summary>
        /// Where the shape's centre is from the game object's
        /// <see cref="Transform.Position"/>, in pixels, before the transform's
        /// turn; (0, 0) at first.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a vector with a NaN or
        /// infinite part, or one beyond 1,000,000 either way; the collider is
        /// unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Vector2 Offset
        {
            get
            {
                ColliderSettings settings = Settings;
                return new Vector2(settings.OffsetX, settings.OffsetY);
            }
            set
            {
                PhysicsArguments.RequireOffset(value, "Offset", nameof(value));
                ColliderSettings settings = Settings;
                settings.OffsetX = value.X;
                settings.OffsetY = value.Y;
                Settings = settings;
            }
        }

        /// <summary>
        /// Gives the game object's body this shape; a game object without a
        /// body gets a static one. The engine calls it as the component is
        /// attached.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public override void OnAttached()
        {
            ColliderSettings settings = InitialSettings();
            if (!Native.AddCollider(GameObject.Index, GameObject.Id, ref settings, out id))
                GameObject.ThrowDestroyed();
            registered = true;
            ListById();
        }

        // Carried over by a reload: the engine kept the shape, the new code's
        // table of colliders by id learns of it again.
        internal override void CarriedOver()
        {
            if (registered)
                ListById();
        }

        // In the table by which contacts name their colliders.
        void ListById()
        {
            if (id >= byId.Length)
            {
                int length = byId.Length;
                while (length <= id)
                    length *= 2;
                Array.Resize(ref byId, length);
            }
            byId[id] = this;
        }

        // The shape a new collider of the class has.
        internal abstract ColliderSettings InitialSettings();

        // The collider's settings in the engine.
        internal ColliderSettings Settings
        {
            get
            {
                ColliderSettings settings;
                if (!registered || !Native.GetCollider(GameObject.Index, GameObject.Id, id, out settings))
                    throw Gone();
                return settings;
            }
            set
            {
                if (!registered || !Native.SetCollider(GameObject.Index, GameObject.Id, id, ref value))
                    throw Gone();
            }
        }

        Exception Gone()
        {
            if (GameObject == null)
                return new InvalidOperationException("The collider is not attached to a game object.");
            return new ObjectDisposedException("GameObject " + GameObject.Id, "The game object has been destroyed.");
        }

        // The collider that the engine knows by `id`, or null.
        internal static Collider2D Find(uint id)
        {
            return id < byId.Length ? byId[id] : null;
        }
    }
}
