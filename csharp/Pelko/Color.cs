using System;
using System.Globalization;

namespace Pelko
{
    // A colour of 8-bit channels with its opacity: A 255 is opaque, 0 is
    // invisible.
    public struct Color : IEquatable<Color>
    {
        public byte R, G, B, A;

        public Color(byte r, byte g, byte b, byte a = 255)
        {
            R = r;
            G = g;
            B = b;
            A = a;
        }

        public static Color White => new Color(255, 255, 255);
        public static Color Black => new Color(0, 0, 0);
        public static Color Red => new Color(255, 0, 0);
        public static Color Green => new Color(0, 255, 0);
        public static Color Blue => new Color(0, 0, 255);
        public static Color Yellow => new Color(255, 255, 0);
        public static Color Cyan => new Color(0, 255, 255);
        public static Color Magenta => new Color(255, 0, 255);
        public static Color Orange => new Color(255, 165, 0);
        public static Color Gray => new Color(128, 128, 128);
        public static Color Transparent => new Color(0, 0, 0, 0);

        // The same colour with opacity `a`.
        public Color WithAlpha(byte a) => new Color(R, G, B, a);

        public static bool operator ==(Color a, Color b) => a.Equals(b);

        public static bool operator !=(Color a, Color b) => !a.Equals(b);

        public bool Equals(Color other) => R == other.R && G == other.G && B == other.B && A == other.A;

        public override bool Equals(object other) => other is Color color && Equals(color);

        public override int GetHashCode() => (int)Packed;

        public override string ToString() =>
            string.Format(CultureInfo.InvariantCulture, "({0}, {1}, {2}, {3})", R, G, B, A);

        // R in the lowest byte, A in the highest, as the engine takes it.
        internal uint Packed => (uint)(R | G << 8 | B << 16 | A << 24);

        internal static Color FromPacked(uint rgba) =>
            new Color((byte)rgba, (byte)(rgba >> 8), (byte)(rgba >> 16), (byte)(rgba >> 24));
    }
}
