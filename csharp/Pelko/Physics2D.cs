using System;

namespace Pelko
{
    /// <summary>
    /// The physics' world: its <see cref="Gravity"/> and scale, and queries
    /// for the colliders along a ray, at a point, in a circle or in a box.
    /// </summary>
    /// <remarks>
    /// Every member belongs to the game's main thread: called on another it
    /// throws <see cref="InvalidOperationException"/>. The queries see the
    /// colliders where they are now, moved transforms included.
    /// </remarks>
    public static class Physics2D
    {
        /// <summary>
        /// The acceleration of every dynamic body, times its
        /// <see cref="Rigidbody2D.GravityScale"/>, in pixels per second squared,
        /// y down as on the screen: (0, 980) falls as on Earth at the default
        /// <see cref="PixelsPerMeter"/>. (0, 0) at first.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a vector with a NaN or
        /// infinite part; gravity is unchanged.</exception>
        public static Vector2 Gravity
        {
            get
            {
                Vector2 gravity;
                Native.GetGravity(out gravity);
                return gravity;
            }
            set
            {
                PhysicsArguments.RequireFinite(value, "Gravity", nameof(value));
                Native.SetGravity(value.X, value.Y);
            }
        }

        /// <summary>
        /// How many pixels make one meter of the physics, 100 at first. The
        /// physics is most exact for moving things from 0.1 to 10 meters
        /// across: a game with much bigger or smaller sprites sets this, before
        /// any game object has a collider or a <see cref="Rigidbody2D"/>.
        /// Everything else the game sees stays in pixels.
        /// </summary>
        /// <exception cref="ArgumentException">Set to 0 or less, NaN or an
        /// infinity.</exception>
        /// <exception cref="InvalidOperationException">Set while game objects
        /// have bodies.</exception>
        public static float PixelsPerMeter
        {
            get { return Native.GetPixelsPerMeter(); }
            set
            {
                PhysicsArguments.RequirePositive(value, "PixelsPerMeter", nameof(value));
                string failure;
                if (!Native.SetPixelsPerMeter(value, out failure))
                    throw new InvalidOperationException(failure);
            }
        }

        /// <summary>
        /// True lets the queries find triggers (colliders with
        /// <see cref="Collider2D.IsTrigger"/>) too; false at first.
        /// </summary>
        public static bool QueriesHitTriggers
        {
            get { return Native.GetQueriesHitTriggers(); }
            set { Native.SetQueriesHitTriggers(value); }
        }

        /// <summary>
        /// The first collider along a ray. A collider that holds the origin is
        /// not hit from inside.
        /// </summary>
        /// <param name="origin">Where the ray starts, in window pixels.</param>
        /// <param name="direction">Which way it goes; any length but 0.</param>
        /// <param name="distance">How far it goes, in pixels; 0 hits
        /// nothing.</param>
        /// <returns>The hit, whose <see cref="RaycastHit2D.Collider"/> is null
        /// when there was none.</returns>
        /// <exception cref="ArgumentException">A part of a vector or the
        /// distance is NaN or infinite, the direction is (0, 0), or the distance
        /// is negative.</exception>
        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance)
        {
            PhysicsArguments.RequireFinite(origin, "origin", nameof(origin));
            PhysicsArguments.RequireFinite(direction, "direction", nameof(direction));
            if (direction.X == 0.0f && direction.Y == 0.0f)
                throw new ArgumentException("direction can't be (0, 0).", nameof(direction));
            PhysicsArguments.RequireNonNegative(distance, "distance", nameof(distance));
            NativeRayHit hit;
            if (!Native.Raycast(origin.X, origin.Y, direction.X, direction.Y, distance, out hit))
                return new RaycastHit2D();
            return new RaycastHit2D(Collider2D.Find(hit.Collider), hit.Point, hit.Normal, hit.Distance);
        }

        /// <summary>The colliders that hold a point.</summary>
        /// <param name="point">The point, in window pixels.</param>
        /// <returns>The colliders, in the order they were attached; empty when
        /// there are none.</returns>
        /// <exception cref="ArgumentException">A part of the point is NaN or
        /// infinite.</exception>
        public static Collider2D[] OverlapPoint(Vector2 point)
        {
            PhysicsArguments.RequireFinite(point, "point", nameof(point));
            return Found(0, point, 0.0f, 0.0f);
        }

        /// <summary>The colliders that reach into a circle.</summary>
        /// <param name="center">The circle's centre, in window pixels.</param>
        /// <param name="radius">Its radius, in pixels.</param>
        /// <returns>The colliders, in the order they were attached; empty when
        /// there are none.</returns>
        /// <exception cref="ArgumentException">A value is NaN or infinite, or
        /// the radius is 0 or less.</exception>
        public static Collider2D[] OverlapCircle(Vector2 center, float radius)
        {
            PhysicsArguments.RequireFinite(center, "center", nameof(center));
            PhysicsArguments.RequirePositive(radius, "radius", nameof(radius));
            return Found(1, center, radius, 0.0f);
        }

        /// <summary>The colliders that reach into an unturned box.</summary>
        /// <param name="center">The box's centre, in window pixels.</param>
        /// <param name="size">Its width and height, in pixels.</param>
        /// <returns>The colliders, in the order they were attached; empty when
        /// there are none.</returns>
        /// <exception cref="ArgumentException">A value is NaN or infinite, or a
        /// part of the size is 0 or less.</exception>
        public static Collider2D[] OverlapBox(Vector2 center, Vector2 size)
        {
            PhysicsArguments.RequireFinite(center, "center", nameof(center));
            PhysicsArguments.RequirePositive(size, "size", nameof(size));
            return Found(2, center, size.X, size.Y);
        }

        static unsafe Collider2D[] Found(int kind, Vector2 at, float width, float height)
        {
            IntPtr ids;
            int count = Native.Overlap(kind, at.X, at.Y, width, height, out ids);
            Collider2D[] found = new Collider2D[count];
            uint* each = (uint*)ids;
            for (int i = 0; i < count; i++)
                found[i] = Collider2D.Find(each[i]);
            return found;
        }
    }
}
