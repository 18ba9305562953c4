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

        /// <summary>A colour of channels given from 0 to 1, as shaders and
        /// colour pickers give them: 1 is 255, 0.5 is 128.</summary>
        /// <param name="r">Red, 0 to 1.</param>
        /// <param name="g">Green, 0 to 1.</param>
        /// <param name="b">Blue, 0 to 1.</param>
        /// <param name="a">The opacity, 0 (invisible) to 1 (opaque, the
        /// default).</param>
        /// <exception cref="ArgumentOutOfRangeException">A channel is outside 0
        /// to 1 or NaN: channels of 0 to 255 take the byte
        /// constructor, <c>new Color((byte)r, (byte)g, (byte)b)</c>.</exception>
        public Color(float r, float g, float b, float a = 1.0f)
        {
            R = Channel(r, nameof(r));
            G = Channel(g, nameof(g));
            B = Channel(b, nameof(b));
            A = Channel(a, nameof(a));
        }

        static byte Channel(float share, string name)
        {
            if (!(share >= 0.0f && share <= 1.0f))
                throw new ArgumentOutOfRangeException(name, share,
                    "A colour channel given as a float is 0 to 1; for 0 to 255, pass bytes");
            return (byte)Math.Round(share * 255.0f);
        }

        /// <summary>The colour a share <paramref name="t"/> of the way from
        /// <paramref name="a"/> to <paramref name="b"/>, channel by channel and
        /// opacity too; t is clamped to 0 to 1.</summary>
        /// <param name="a">The colour at t = 0.</param>
        /// <param name="b">The colour at t = 1.</param>
        /// <param name="t">The share of the way, 0 to 1.</param>
        /// <returns>The blended colour, each channel rounded.</returns>
        public static Color Lerp(Color a, Color b, float t)
        {
            t = Mathf.Clamp01(t);
            if (float.IsNaN(t))
                t = 0.0f;
            return new Color(Blend(a.R, b.R, t), Blend(a.G, b.G, t), Blend(a.B, b.B, t), Blend(a.A, b.A, t));
        }

        static byte Blend(byte from, byte to, float t) => (byte)Math.Round(from + (to - from) * t);

        /// <summary>The colour of a hex code as web pages write it:
        /// "#rrggbb", or "#rrggbbaa" with the opacity; the '#' may be left out,
        /// and the digits are in either case.</summary>
        /// <param name="hex">The code, such as "#ffa500" or "#00000080".</param>
        /// <returns>The colour; opaque when the code has no opacity.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="hex"/> is
        /// null.</exception>
        /// <exception cref="FormatException">The code is not 6 or 8 hex
        /// digits after an optional '#'.</exception>
        public static Color FromHex(string hex)
        {
            if (hex == null)
                throw new ArgumentNullException(nameof(hex));
            string digits = hex.StartsWith("#", StringComparison.Ordinal) ? hex.Substring(1) : hex;
            if (digits.Length != 6 && digits.Length != 8)
                throw new FormatException(
                    string.Format(CultureInfo.InvariantCulture, "\"{0}\" is no colour: write \"#rrggbb\" or \"#rrggbbaa\"", hex));
            uint value = 0;
            foreach (char digit in digits)
            {
                int nibble = HexDigit(digit);
                if (nibble < 0)
                    throw new FormatException(string.Format(CultureInfo.InvariantCulture,
                        "\"{0}\" is no colour: '{1}' is not a hex digit", hex, digit));
                value = value << 4 | (uint)nibble;
            }
            if (digits.Length == 6)
                value = value << 8 | 0xff;
            return new Color((byte)(value >> 24), (byte)(value >> 16), (byte)(value >> 8), (byte)value);
        }

        static int HexDigit(char digit)
        {
            if (digit >= '0' && digit <= '9')
                return digit - '0';
            if (digit >= 'a' && digit <= 'f')
                return digit - 'a' + 10;
            if (digit >= 'A' && digit <= 'F')
                return digit - 'A' + 10;
            return -1;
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
