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

        static string Show(float value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }
    }
}
