using System;
using System.Globalization;

namespace Pelko
{
    // A point or a direction on the plane: window pixels for positions
    // (origin top left, y down), plain factors for scales. Laid out as the
    // engine's native vector, two 32-bit floats.
    public struct Vector2 : IEquatable<Vector2>
    {
        public float X, Y;

        public Vector2(float x, float y)
        {
            X = x;
            Y = y;
        }

        public static Vector2 Zero => new Vector2(0.0f, 0.0f);

        public static Vector2 One => new Vector2(1.0f, 1.0f);

        public float Length => (float)Math.Sqrt(X * X + Y * Y);

        public static Vector2 operator +(Vector2 a, Vector2 b) => new Vector2(a.X + b.X, a.Y + b.Y);

        public static Vector2 operator -(Vector2 a, Vector2 b) => new Vector2(a.X - b.X, a.Y - b.Y);

        public static Vector2 operator -(Vector2 v) => new Vector2(-v.X, -v.Y);

        public static Vector2 operator *(Vector2 v, float factor) => new Vector2(v.X * factor, v.Y * factor);

        public static Vector2 operator *(float factor, Vector2 v) => new Vector2(v.X * factor, v.Y * factor);

        public static Vector2 operator /(Vector2 v, float divisor) => new Vector2(v.X / divisor, v.Y / divisor);

        public static bool operator ==(Vector2 a, Vector2 b) => a.X == b.X && a.Y == b.Y;

        public static bool operator !=(Vector2 a, Vector2 b) => !(a == b);

        public bool Equals(Vector2 other) => X.Equals(other.X) && Y.Equals(other.Y);

        public override bool Equals(object other) => other is Vector2 vector && Equals(vector);

        public override int GetHashCode() => X.GetHashCode() * 397 ^ Y.GetHashCode();

        public override string ToString() =>
            string.Format(CultureInfo.InvariantCulture, "({0}, {1})", X, Y);
    }
}
