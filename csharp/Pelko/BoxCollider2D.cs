namespace Pelko
{
    /// <summary>
    /// A rectangle for the physics, <see cref="Size"/> across and down,
    /// centred on the game object's position moved by
    /// <see cref="Collider2D.Offset"/>, turned with it.
    /// </summary>
    public sealed class BoxCollider2D : Collider2D
    {
        /// <summary>
        /// The rectangle's width (<see cref="Vector2.X"/>) and height
        /// (<see cref="Vector2.Y"/>), in pixels; (32, 32) at first, so set it to
        /// the size of what it stands for.
        /// </summary>
        /// <exception cref="System.ArgumentException">Set to a size with a part
        /// that is 0 or less, over 1,000,000, NaN or infinite; the collider is
        /// unchanged.</exception>
        /// <exception cref="System.ObjectDisposedException">The game object has
        /// been destroyed.</exception>
        /// <exception cref="System.InvalidOperationException">Called on a thread
        /// other than the game's main thread.</exception>
        public Vector2 Size
        {
            get
            {
                ColliderSettings settings = Settings;
                return new Vector2(settings.Width, settings.Height);
            }
            set
            {
                PhysicsArguments.RequireSize(value, "Size", nameof(value));
                ColliderSettings settings = Settings;
                settings.Width = value.X;
                settings.Height = value.Y;
                Settings = settings;
            }
        }

        internal override ColliderSettings InitialSettings()
        {
            ColliderSettings settings = PhysicsDefaults.Collider();
            settings.Kind = 0;
            return settings;
        }
    }
}
