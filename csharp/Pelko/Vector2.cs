using System;
using System.Globalization;

namespace Pelko
{
    // Laid out as the engine's native vector, two 32-bit floats.
    /// <summary>
    /// A point or a direction on the plane: window pixels for positions
    /// (origin at the top left, y down), plain factors for scales. A plain
    /// value that any thread may use.
    /// </summary>
    public struct Vector2 : IEquatable<Vector2>
    {
        /// <summary>Across: pixels to the right for a position, the
        /// horizontal factor for a scale.</summary>
        public float X;
        /// <summary>Down: pixels downwards for a position, the vertical factor
        /// for a scale.</summary>
        public float Y;

        /// <summary>A vector of the given parts.</summary>
        /// <param name="x">Across.</param>
        /// <param name="y">Down.</param>
        public Vector2(float x, float y)
        {
            X = x;
            Y = y;
        }

        /// <summary>(0, 0): the window's top left corner.</summary>
        public static Vector2 Zero => new Vector2(0.0f, 0.0f);

        /// <summary>(1, 1): the scale that draws at the size set.</summary>
        public static Vector2 One => new Vector2(1.0f, 1.0f);

        /// <summary>The vector's length, √(X² + Y²): a distance, in pixels
        /// for positions.</summary>
        public float Length => (float)Math.Sqrt(X * X + Y * Y);

        /// <summary>The sum of two vectors, part by part.</summary>
        /// <param name="a">One vector.</param>
        /// <param name="b">The other.</param>
        /// <returns>(a.X + b.X, a.Y + b.Y).</returns>
        public static Vector2 operator +(Vector2 a, Vector2 b) => new Vector2(a.X + b.X, a.Y + b.Y);

        /// <summary>The difference of two vectors, part by part: for two
        /// positions, the way from <paramref name="b"/> to
        /// <paramref name="a"/>.</summary>
        /// <param name="a">The vector subtracted from.</param>
        /// <param name="b">The vector subtracted.</param>
        /// <returns>(a.X - b.X, a.Y - b.Y).</returns>
        public static Vector2 operator -(Vector2 a, Vector2 b) => new Vector2(a.X - b.X, a.Y - b.Y);

        /// <summary>The vector pointing the other way.</summary>
        /// <param name="v">The vector.</param>
        /// <returns>(-v.X, -v.Y).</returns>
        public static Vector2 operator -(Vector2 v) => new Vector2(-v.X, -v.Y);

        /// <summary>The vector scaled by a factor.</summary>
        /// <param name="v">The vector.</param>
        /// <param name="factor">The factor.</param>
        /// <returns>(v.X * factor, v.Y * factor).</returns>
        public static Vector2 operator *(Vector2 v, float factor) => new Vector2(v.X * factor, v.Y * factor);

        /// <summary>The vector scaled by a factor.</summary>
        /// <param name="factor">The factor.</param>
        /// <param name="v">The vector.</param>
        /// <returns>(v.X * factor, v.Y * factor).</returns>
        public static Vector2 operator *(float factor, Vector2 v) => new Vector2(v.X * factor, v.Y * factor);

        /// <summary>The vector divided by a number.</summary>
        /// <param name="v">The vector.</param>
        /// <param name="divisor">The number; 0 gives infinities (or NaN),
        /// as float division does.</param>
        /// <returns>(v.X / divisor, v.Y / divisor).</returns>
        public static Vector2 operator /(Vector2 v, float divisor) => new Vector2(v.X / divisor, v.Y / divisor);

        /// <summary>Whether two vectors are equal part by part, as floats
        /// compare with <c>==</c> (NaN equals nothing, 0 equals -0).</summary>
        /// <param name="a">One vector.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when both parts are equal.</returns>
        public static bool operator ==(Vector2 a, Vector2 b) => a.X == b.X && a.Y == b.Y;

        /// <summary>Whether two vectors differ in a part, as floats compare
        /// with <c>!=</c>.</summary>
        /// <param name="a">One vector.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when a part differs.</returns>
        public static bool operator !=(Vector2 a, Vector2 b) => !(a == b);

        /// <summary>Whether this vector equals another part by part, compared
        /// as <see cref="float.Equals(float)"/> does (NaN equals
        /// NaN).</summary>
        /// <param name="other">The vector to compare with.</param>
        /// <returns>True when both parts are equal.</returns>
        public bool Equals(Vector2 other) => X.Equals(other.X) && Y.Equals(other.Y);

        /// <summary>Whether <paramref name="other"/> is an equal
        /// <see cref="Vector2"/>, as <see cref="Equals(Vector2)"/>
        /// tells.</summary>
        /// <param name="other">Any object, or null.</param>
        /// <returns>True for an equal vector; false for anything
        /// else.</returns>
        public override bool Equals(object other) => other is Vector2 vector && Equals(vector);

        /// <summary>A hash code; vectors equal by <see cref="Equals(Vector2)"/>
        /// have equal ones.</summary>
        /// <returns>The hash code.</returns>
        public override int GetHashCode() => X.GetHashCode() * 397 ^ Y.GetHashCode();

        /// <summary>The vector as text, such as "(640, 360)".</summary>
        /// <returns>The text, the same in every culture.</returns>
        public override string ToString() =>
            string.Format(CultureInfo.InvariantCulture, "({0}, {1})", X, Y);
    }
}
