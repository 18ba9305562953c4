namespace Pelko
{
    /// <summary>
    /// A circle for the physics, of <see cref="Radius"/>, centred on the game
    /// object's position moved by <see cref="Collider2D.Offset"/>.
    /// </summary>
    public sealed class CircleCollider2D : Collider2D
    {
        /// <summary>
        /// The circle's radius, in pixels; 16 at first, so set it to the size
        /// of what it stands for.
        /// </summary>
        /// <exception cref="System.ArgumentException">Set to 0 or less, over
        /// 1,000,000, NaN or an infinity; the collider is unchanged.</exception>
        /// <exception cref="System.ObjectDisposedException">The game object has
        /// been destroyed.</exception>
        /// <exception cref="System.InvalidOperationException">Called on a thread
        /// other than the game's main thread.</exception>
        public float Radius
        {
            get { return Settings.Radius; }
            set
            {
                PhysicsArguments.RequireSize(value, "Radius", nameof(value));
                ColliderSettings settings = Settings;
                settings.Radius = value;
                Settings = settings;
            }
        }

        internal override ColliderSettings InitialSettings()
        {
            ColliderSettings settings = PhysicsDefaults.Collider();
            settings.Kind = 1;
            return settings;
        }
    }
}
