using System;
using System.Globalization;

namespace Pelko
{
    // An upright rectangle: its top left corner and its size.
    public struct Rect : IEquatable<Rect>
    {
        public float X, Y, Width, Height;

        public Rect(float x, float y, float width, float height)
        {
            X = x;
            Y = y;
            Width = width;
            Height = height;
        }

        public static bool operator ==(Rect a, Rect b) => a.Equals(b);

        public static bool operator !=(Rect a, Rect b) => !a.Equals(b);

        public bool Equals(Rect other) =>
            X.Equals(other.X) && Y.Equals(other.Y) && Width.Equals(other.Width) && Height.Equals(other.Height);

        public override bool Equals(object other) => other is Rect rect && Equals(rect);

        public override int GetHashCode() =>
            ((X.GetHashCode() * 397 ^ Y.GetHashCode()) * 397 ^ Width.GetHashCode()) * 397 ^ Height.GetHashCode();

        public override string ToString() =>
            string.Format(CultureInfo.InvariantCulture, "({0}, {1}, {2} x {3})", X, Y, Width, Height);
    }
}
