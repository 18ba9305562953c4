using System;
using System.Globalization;

namespace Pelko
{
    /// <summary>
    /// A colour of four 8-bit channels, 0 to 255 each: red, green, blue and
    /// the opacity <see cref="A"/> (255 opaque, 0 invisible). A plain value
    /// that any thread may use.
    /// </summary>
    public struct Color : IEquatable<Color>
    {
        /// <summary>The red channel, 0 to 255.</summary>
        public byte R;
        /// <summary>The green channel, 0 to 255.</summary>
        public byte G;
        /// <summary>The blue channel, 0 to 255.</summary>
        public byte B;
        /// <summary>The opacity, 0 (invisible) to 255 (opaque).</summary>
        public byte A;

        /// <summary>A colour of the given channels.</summary>
        /// <param name="r">Red, 0 to 255.</param>
        /// <param name="g">Green, 0 to 255.</param>
        /// <param name="b">Blue, 0 to 255.</param>
        /// <param name="a">The opacity, 0 (invisible) to 255 (opaque, the
        /// default).</param>
        public Color(byte r, byte g, byte b, byte a = 255)
        {
            R = r;
            G = g;
            B = b;
            A = a;
        }

        /// <summary>(255, 255, 255, 255): as a tint, it draws an image as it
        /// is.</summary>
        public static Color White => new Color(255, 255, 255);
        /// <summary>(0, 0, 0, 255).</summary>
        public static Color Black => new Color(0, 0, 0);
        /// <summary>(255, 0, 0, 255).</summary>
        public static Color Red => new Color(255, 0, 0);
        /// <summary>(0, 255, 0, 255).</summary>
        public static Color Green => new Color(0, 255, 0);
        /// <summary>(0, 0, 255, 255).</summary>
        public static Color Blue => new Color(0, 0, 255);
        /// <summary>(255, 255, 0, 255).</summary>
        public static Color Yellow => new Color(255, 255, 0);
        /// <summary>(0, 255, 255, 255).</summary>
        public static Color Cyan => new Color(0, 255, 255);
        /// <summary>(255, 0, 255, 255).</summary>
        public static Color Magenta => new Color(255, 0, 255);
        /// <summary>(255, 165, 0, 255).</summary>
        public static Color Orange => new Color(255, 165, 0);
        /// <summary>(128, 128, 128, 255).</summary>
        public static Color Gray => new Color(128, 128, 128);
        /// <summary>(0, 0, 0, 0): draws nothing.</summary>
        public static Color Transparent => new Color(0, 0, 0, 0);

        /// <summary>The same colour with another opacity.</summary>
        /// <param name="a">The opacity, 0 (invisible) to 255 (opaque).</param>
        /// <returns>The colour with <see cref="R"/>, <see cref="G"/> and
        /// <see cref="B"/> of this one and <paramref name="a"/>.</returns>
        public Color WithAlpha(byte a) => new Color(R, G, B, a);

        /// <summary>Whether two colours have the same four channels.</summary>
        /// <param name="a">One colour.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when every channel is equal.</returns>
        public static bool operator ==(Color a, Color b) => a.Equals(b);

        /// <summary>Whether two colours differ in any channel.</summary>
        /// <param name="a">One colour.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when a channel differs.</returns>
        public static bool operator !=(Color a, Color b) => !a.Equals(b);

        /// <summary>Whether this colour has the same four channels as
        /// another.</summary>
        /// <param name="other">The colour to compare with.</param>
        /// <returns>True when every channel is equal.</returns>
        public bool Equals(Color other) => R == other.R && G == other.G && B == other.B && A == other.A;

        /// <summary>Whether <paramref name="other"/> is a <see cref="Color"/>
        /// with the same four channels.</summary>
        /// <param name="other">Any object, or null.</param>
        /// <returns>True for an equal colour; false for anything
        /// else.</returns>
        public override bool Equals(object other) => other is Color color && Equals(color);

        /// <summary>A hash code; equal colours have equal ones.</summary>
        /// <returns>The four channels in one number.</returns>
        public override int GetHashCode() => (int)Packed;

        /// <summary>The channels as text, such as "(255, 165, 0, 255)": red,
        /// green, blue, opacity.</summary>
        /// <returns>The text, the same in every culture.</returns>
        public override string ToString() =>
            string.Format(CultureInfo.InvariantCulture, "({0}, {1}, {2}, {3})", R, G, B, A);

        // R in the lowest byte, A in the highest, as the engine takes it.
        internal uint Packed => (uint)(R | G << 8 | B << 16 | A << 24);

        internal static Color FromPacked(uint rgba) =>
            new Color((byte)rgba, (byte)(rgba >> 8), (byte)(rgba >> 16), (byte)(rgba >> 24));
    }
}
