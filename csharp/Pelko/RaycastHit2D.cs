namespace Pelko
{
    /// <summary>
    /// What <see cref="Physics2D.Raycast"/> hit first: the
    /// <see cref="Collider"/>, null when the ray hit nothing.
    /// </summary>
    public struct RaycastHit2D
    {
        internal RaycastHit2D(Collider2D collider, Vector2 point, Vector2 normal, float distance)
        {
            Collider = collider;
            Point = point;
            Normal = normal;
            Distance = distance;
        }

        /// <summary>The collider hit, or null when there was none.</summary>
        public Collider2D Collider { get; }

        /// <summary>Where the ray met the collider's edge, in window
        /// pixels.</summary>
        public Vector2 Point { get; }

        /// <summary>The collider's surface direction at <see cref="Point"/>,
        /// of length 1, facing the ray's origin.</summary>
        public Vector2 Normal { get; }

        /// <summary>How far along the ray <see cref="Point"/> is from the
        /// origin, in pixels.</summary>
        public float Distance { get; }
    }
}
