using System;
using System.Globalization;

namespace Pelko
{
    // The physics' refusals, made before anything reaches the engine, so
    // that a refused value leaves the body as it was. Each message names the
    // value.
    internal static class PhysicsArguments
    {
        internal static void RequireFinite(float value, string what, string parameter)
        {
            if (float.IsNaN(value) || float.IsInfinity(value))
                throw new ArgumentException(what + " must be a finite number, not " + Show(value) + ".", parameter);
        }

        internal static void RequireFinite(Vector2 value, string what, string parameter)
        {
            if (float.IsNaN(value.X) || float.IsInfinity(value.X) || float.IsNaN(value.Y) || float.IsInfinity(value.Y))
                throw new ArgumentException(what + " must have finite parts, not " + value + ".", parameter);
        }

        internal static void RequireNonNegative(float value, string what, string parameter)
        {
            RequireFinite(value, what, parameter);
            if (value < 0.0f)
                throw new ArgumentException(what + " can't be negative: " + Show(value) + ".", parameter);
        }

        internal static void RequirePositive(float value, string what, string parameter)
        {
            RequireFinite(value, what, parameter);
            if (value <= 0.0f)
                throw new ArgumentException(what + " must be greater than 0, not " + Show(value) + ".", parameter);
        }

        internal static void RequirePositive(Vector2 value, string what, string parameter)
        {
            RequireFinite(value, what, parameter);
            if (value.X <= 0.0f || value.Y <= 0.0f)
                throw new ArgumentException(what + " must have both parts greater than 0, not " + value + ".", parameter);
        }

        // Beyond this, Box2D's mass sums overflow.
        internal const float LargestSize = 1000000.0f;

        internal static void RequireSize(float value, string what, string parameter)
        {
            RequirePositive(value, what, parameter);
            if (value > LargestSize)
                throw new ArgumentException(what + " can be at most 1000000, not " + Show(value) + ".", parameter);
        }

        internal static void RequireSize(Vector2 value, string what, string parameter)
        {
            RequirePositive(value, what, parameter);
            if (value.X > LargestSize || value.Y > LargestSize)
                throw new ArgumentException(what + " can be at most 1000000 across and down, not " + value + ".", parameter);
        }

        internal static void RequireOffset(Vector2 value, string what, string parameter)
        {
            RequireFinite(value, what, parameter);
            if (Math.Abs(value.X) > LargestSize || Math.Abs(value.Y) > LargestSize)
                throw new ArgumentException(what + " can be at most 1000000 either way, not " + value + ".", parameter);
        }

        static string Show(float value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }
    }
}
