using System;

namespace Pelko
{
    /// <summary>
    /// Everyday number helpers for game code, in <c>float</c> as the rest of the
    /// game API: clamping, blending, wrapping and angle units.
    /// </summary>
    public static class Mathf
    {
        /// <summary>π in <c>float</c>.</summary>
        public const float PI = (float)Math.PI;

        /// <summary>Multiply degrees by this to get radians.</summary>
        public const float Deg2Rad = (float)(Math.PI / 180.0);

        /// <summary>Multiply radians by this to get degrees.</summary>
        public const float Rad2Deg = (float)(180.0 / Math.PI);

        /// <summary>The value held within <paramref name="min"/> and
        /// <paramref name="max"/>.</summary>
        /// <param name="value">The value.</param>
        /// <param name="min">The lowest result.</param>
        /// <param name="max">The highest result.</param>
        /// <returns><paramref name="min"/> below it, <paramref name="max"/> above
        /// it, else the value; NaN stays NaN.</returns>
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        /// <summary>The value held within <paramref name="min"/> and
        /// <paramref name="max"/>.</summary>
        /// <param name="value">The value.</param>
        /// <param name="min">The lowest result.</param>
        /// <param name="max">The highest result.</param>
        /// <returns><paramref name="min"/> below it, <paramref name="max"/> above
        /// it, else the value.</returns>
        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        /// <summary>The value held within 0 and 1.</summary>
        /// <param name="value">The value.</param>
        /// <returns>0 below it, 1 above it, else the value; NaN stays
        /// NaN.</returns>
        public static float Clamp01(float value) => Clamp(value, 0.0f, 1.0f);

        // In double, so that ends of float's whole range blend without
        // overflowing on the way.
        /// <summary>The number a share <paramref name="t"/> of the way from
        /// <paramref name="a"/> to <paramref name="b"/>, t clamped to 0 to 1.</summary>
        /// <param name="a">The result at t = 0.</param>
        /// <param name="b">The result at t = 1.</param>
        /// <param name="t">The share of the way, 0 to 1.</param>
        /// <returns>a + (b - a) * t.</returns>
        public static float Lerp(float a, float b, float t) => (float)(a + ((double)b - a) * Clamp01(t));

        /// <summary>Where <paramref name="value"/> lies between
        /// <paramref name="a"/> and <paramref name="b"/>, as a share from 0 to 1:
        /// the inverse of <see cref="Lerp"/>.</summary>
        /// <param name="a">The value that gives 0.</param>
        /// <param name="b">The value that gives 1.</param>
        /// <param name="value">The value.</param>
        /// <returns>(value - a) / (b - a), clamped to 0 to 1; 0 when a equals
        /// b.</returns>
        public static float InverseLerp(float a, float b, float value)
        {
            if (a == b)
                return 0.0f;
            return Clamp01((value - a) / (b - a));
        }

        /// <summary>A step from <paramref name="current"/> towards
        /// <paramref name="target"/> of at most <paramref name="maxDelta"/>,
        /// never past it.</summary>
        /// <param name="current">Where the step starts.</param>
        /// <param name="target">Where it goes.</param>
        /// <param name="maxDelta">The longest step; a negative one moves
        /// away.</param>
        /// <returns>The value reached: the target itself when it is within
        /// reach.</returns>
        public static float MoveTowards(float current, float target, float maxDelta)
        {
            if (Math.Abs(target - current) <= maxDelta)
                return target;
            return current + Sign(target - current) * maxDelta;
        }

        /// <summary>Whether two floats are equal but for rounding: within a
        /// millionth of the larger one's size, or within a few of the smallest
        /// floats near zero.</summary>
        /// <param name="a">One value.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when they are that close.</returns>
        public static bool Approximately(float a, float b)
        {
            if (a == b)
                return true;
            float tolerance = Math.Max(1e-6f * Math.Max(Math.Abs(a), Math.Abs(b)), float.Epsilon * 8.0f);
            return Math.Abs(b - a) < tolerance;
        }

        /// <summary>The value wrapped into 0 to <paramref name="length"/>, as a
        /// clock wraps hours: 7 in a length of 5 is 2, and -1 is 4.</summary>
        /// <param name="value">The value.</param>
        /// <param name="length">The length of the range; greater than 0.</param>
        /// <returns>A value from 0 up to, not including,
        /// <paramref name="length"/>.</returns>
        public static float Repeat(float value, float length)
        {
            float wrapped = value - (float)Math.Floor(value / length) * length;
            // Rounding can land a value just below 0 on length itself.
            return wrapped >= length ? 0.0f : wrapped;
        }

        /// <summary>The value going back and forth between 0 and
        /// <paramref name="length"/> as it grows: up to the length, down to 0,
        /// up again.</summary>
        /// <param name="value">The value, such as the time.</param>
        /// <param name="length">The top of the range; greater than 0.</param>
        /// <returns>A value from 0 to <paramref name="length"/>.</returns>
        public static float PingPong(float value, float length) =>
            length - Math.Abs(Repeat(value, length * 2.0f) - length);

        /// <summary>A blend from <paramref name="from"/> to <paramref name="to"/>
        /// that starts and ends gently: the smoothstep curve 3t² - 2t³, t clamped
        /// to 0 to 1.</summary>
        /// <param name="from">The result at t = 0.</param>
        /// <param name="to">The result at t = 1.</param>
        /// <param name="t">The share of the way, 0 to 1.</param>
        /// <returns>The blended value.</returns>
        public static float SmoothStep(float from, float to, float t)
        {
            t = Clamp01(t);
            t = t * t * (3.0f - 2.0f * t);
            return from + (to - from) * t;
        }

        /// <summary>The sign of a value, as a float.</summary>
        /// <param name="value">The value.</param>
        /// <returns>1 for a positive value, -1 for a negative one, 0 for zero
        /// (either sign) and NaN for NaN.</returns>
        public static float Sign(float value)
        {
            if (value > 0.0f)
                return 1.0f;
            if (value < 0.0f)
                return -1.0f;
            return value == 0.0f ? 0.0f : float.NaN;
        }
    }
}
