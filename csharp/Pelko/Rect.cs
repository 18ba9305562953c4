using System;
using System.Globalization;

namespace Pelko
{
    /// <summary>
    /// An upright rectangle: its top left corner and its size, in pixels
    /// (an image's for <see cref="SpriteRenderer.Source"/>). A plain value that
    /// any thread may use.
    /// </summary>
    public struct Rect : IEquatable<Rect>
    {
        /// <summary>The left edge, x growing to the right.</summary>
        public float X;
        /// <summary>The top edge, y growing downwards.</summary>
        public float Y;
        /// <summary>The width.</summary>
        public float Width;
        /// <summary>The height.</summary>
        public float Height;

        /// <summary>A rectangle of the given corner and size.</summary>
        /// <param name="x">The left edge.</param>
        /// <param name="y">The top edge.</param>
        /// <param name="width">The width.</param>
        /// <param name="height">The height.</param>
        public Rect(float x, float y, float width, float height)
        {
            X = x;
            Y = y;
            Width = width;
            Height = height;
        }

        /// <summary>A rectangle of the given size centred on a point.</summary>
        /// <param name="center">The centre.</param>
        /// <param name="size">The width and height.</param>
        /// <returns>The rectangle.</returns>
        public static Rect FromCenter(Vector2 center, Vector2 size) =>
            new Rect(center.X - size.X * 0.5f, center.Y - size.Y * 0.5f, size.X, size.Y);

        /// <summary>The top left corner, the smaller x and y; a negative width
        /// or height counts from the other side.</summary>
        public Vector2 Min => new Vector2(Math.Min(X, X + Width), Math.Min(Y, Y + Height));

        /// <summary>The bottom right corner, the larger x and y.</summary>
        public Vector2 Max => new Vector2(Math.Max(X, X + Width), Math.Max(Y, Y + Height));

        /// <summary>The centre point.</summary>
        public Vector2 Center => new Vector2(X + Width * 0.5f, Y + Height * 0.5f);

        /// <summary>Whether the rectangle has no area: a width or height of
        /// 0, or NaN.</summary>
        public bool IsEmpty => !(Width != 0.0f && Height != 0.0f && !float.IsNaN(Width) && !float.IsNaN(Height));

        /// <summary>Whether a point lies inside: on the top or left edge counts,
        /// on the bottom or right edge does not, so a point is in exactly one of
        /// two rectangles side by side.</summary>
        /// <param name="point">The point.</param>
        /// <returns>True when it is inside.</returns>
        public bool Contains(Vector2 point)
        {
            Vector2 min = Min, max = Max;
            return point.X >= min.X && point.X < max.X && point.Y >= min.Y && point.Y < max.Y;
        }

        /// <summary>Whether two rectangles share some area; touching edges
        /// alone do not overlap, and an empty rectangle overlaps
        /// nothing.</summary>
        /// <param name="other">The other rectangle.</param>
        /// <returns>True when they overlap.</returns>
        public bool Overlaps(Rect other)
        {
            if (IsEmpty || other.IsEmpty)
                return false;
            Vector2 min = Min, max = Max, otherMin = other.Min, otherMax = other.Max;
            return min.X < otherMax.X && otherMin.X < max.X && min.Y < otherMax.Y && otherMin.Y < max.Y;
        }

        /// <summary>Whether two rectangles are equal in all four
        /// numbers.</summary>
        /// <param name="a">One rectangle.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when they are equal, as <see cref="Equals(Rect)"/>
        /// tells.</returns>
        public static bool operator ==(Rect a, Rect b) => a.Equals(b);

        /// <summary>Whether two rectangles differ in any of their
        /// numbers.</summary>
        /// <param name="a">One rectangle.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when they differ.</returns>
        public static bool operator !=(Rect a, Rect b) => !a.Equals(b);

        /// <summary>Whether this rectangle equals another in all four numbers,
        /// compared as <see cref="float.Equals(float)"/> does (NaN equals
        /// NaN).</summary>
        /// <param name="other">The rectangle to compare with.</param>
        /// <returns>True when they are equal.</returns>
        public bool Equals(Rect other) =>
            X.Equals(other.X) && Y.Equals(other.Y) && Width.Equals(other.Width) && Height.Equals(other.Height);

        /// <summary>Whether <paramref name="other"/> is an equal
        /// <see cref="Rect"/>.</summary>
        /// <param name="other">Any object, or null.</param>
        /// <returns>True for an equal rectangle; false for anything
        /// else.</returns>
        public override bool Equals(object other) => other is Rect rect && Equals(rect);

        /// <summary>A hash code; equal rectangles have equal ones.</summary>
        /// <returns>The hash code.</returns>
        public override int GetHashCode() =>
            ((X.GetHashCode() * 397 ^ Y.GetHashCode()) * 397 ^ Width.GetHashCode()) * 397 ^ Height.GetHashCode();

        /// <summary>The rectangle as text, such as "(32, 0, 32 x 48)": x, y,
        /// width x height.</summary>
        /// <returns>The text, the same in every culture.</returns>
        public override string ToString() =>
            string.Format(CultureInfo.InvariantCulture, "({0}, {1}, {2} x {3})", X, Y, Width, Height);
    }
}
