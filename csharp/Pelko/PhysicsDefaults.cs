namespace Pelko
{
    // What a new collider is, whatever its shape.
    internal static class PhysicsDefaults
    {
        internal static ColliderSettings Collider()
        {
            ColliderSettings settings = new ColliderSettings();
            settings.Width = 32.0f;
            settings.Height = 32.0f;
            settings.Radius = 16.0f;
            settings.Density = 1.0f;
            settings.Friction = 0.4f;
            return settings;
        }
    }
}
