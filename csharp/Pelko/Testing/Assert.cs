using System;
using System.Collections.Generic;
using System.Globalization;

namespace Pelko.Testing
{
    /// <summary>
    /// The checks of a game test. A check that fails throws
    /// <see cref="AssertionException"/>, which ends the test; the runner
    /// reports it with the expected and actual values and the check's file
    /// and line.
    /// </summary>
    public static class Assert
    {
        /// <summary>Fails unless the condition holds.</summary>
        /// <param name="condition">What must be true.</param>
        /// <param name="message">Says what it means, for the report; may be
        /// null.</param>
        /// <exception cref="AssertionException">The condition is
        /// false.</exception>
        public static void True(bool condition, string message = null)
        {
            if (!condition)
                Fail("Assert.True", message, "expected true, actual false");
        }

        /// <summary>Fails when the condition holds.</summary>
        /// <param name="condition">What must be false.</param>
        /// <param name="message">Says what it means, for the report; may be
        /// null.</param>
        /// <exception cref="AssertionException">The condition is
        /// true.</exception>
        public static void False(bool condition, string message = null)
        {
            if (condition)
                Fail("Assert.False", message, "expected false, actual true");
        }

        /// <summary>Fails unless the two values are equal, as
        /// <see cref="object.Equals(object)"/> tells for their type.</summary>
        /// <typeparam name="T">The values' type.</typeparam>
        /// <param name="expected">The value the test wants.</param>
        /// <param name="actual">The value the game has.</param>
        /// <param name="message">Says what it means, for the report; may be
        /// null.</param>
        /// <exception cref="AssertionException">They differ.</exception>
        public static void Equal<T>(T expected, T actual, string message = null)
        {
            if (!EqualityComparer<T>.Default.Equals(expected, actual))
                Fail("Assert.Equal", message, "expected " + Show(expected) + ", actual " + Show(actual));
        }

        /// <summary>Fails unless two numbers are within a tolerance of each
        /// other.</summary>
        /// <param name="expected">The value the test wants.</param>
        /// <param name="actual">The value the game has.</param>
        /// <param name="tolerance">The largest difference that passes.</param>
        /// <param name="message">Says what it means, for the report; may be
        /// null.</param>
        /// <exception cref="AssertionException">They are further apart, or
        /// either is NaN.</exception>
        public static void Near(double expected, double actual, double tolerance, string message = null)
        {
            if (!(Math.Abs(expected - actual) <= tolerance))
                Fail("Assert.Near", message, "expected " + Show(expected) + " ± " + Show(tolerance) +
                    ", actual " + Show(actual));
        }

        /// <summary>Fails unless two points are within a distance of each
        /// other.</summary>
        /// <param name="expected">The point the test wants.</param>
        /// <param name="actual">The point the game has.</param>
        /// <param name="tolerance">The longest distance that passes.</param>
        /// <param name="message">Says what it means, for the report; may be
        /// null.</param>
        /// <exception cref="AssertionException">They are further apart, or a
        /// part is NaN.</exception>
        public static void Near(Vector2 expected, Vector2 actual, float tolerance, string message = null)
        {
            if (!(Vector2.Distance(expected, actual) <= tolerance))
                Fail("Assert.Near", message, "expected " + Show(expected) + " ± " + Show(tolerance) +
                    ", actual " + Show(actual));
        }

        /// <summary>Fails unless the value is null.</summary>
        /// <param name="value">The value.</param>
        /// <param name="message">Says what it means, for the report; may be
        /// null.</param>
        /// <exception cref="AssertionException">It is not null.</exception>
        public static void Null(object value, string message = null)
        {
            if (value != null)
                Fail("Assert.Null", message, "expected null, actual " + Show(value));
        }

        /// <summary>Fails when the value is null.</summary>
        /// <param name="value">The value.</param>
        /// <param name="message">Says what it means, for the report; may be
        /// null.</param>
        /// <exception cref="AssertionException">It is null.</exception>
        public static void NotNull(object value, string message = null)
        {
            if (value == null)
                Fail("Assert.NotNull", message, "expected a value, actual null");
        }

        /// <summary>Fails unless the action throws an exception of type
        /// <typeparamref name="T"/> exactly.</summary>
        /// <typeparam name="T">The exception's type.</typeparam>
        /// <param name="action">The code that must throw.</param>
        /// <returns>The exception, for further checks.</returns>
        /// <exception cref="AssertionException">It threw nothing, or another
        /// type.</exception>
        public static T Throws<T>(Action action) where T : Exception
        {
            if (action == null)
                throw new ArgumentNullException(nameof(action));
            try
            {
                action();
            }
            catch (T expected) when (expected.GetType() == typeof(T))
            {
                return expected;
            }
            catch (AssertionException)
            {
                throw;
            }
            catch (Exception other)
            {
                Fail("Assert.Throws", null, "expected " + typeof(T).FullName + ", actual " +
                    other.GetType().FullName + ": " + other.Message);
            }
            Fail("Assert.Throws", null, "expected " + typeof(T).FullName + ", actual no exception");
            return null;
        }

        static void Fail(string check, string message, string values)
        {
            throw new AssertionException(check + " failed" + (string.IsNullOrEmpty(message) ? "" : ": " + message) +
                "; " + values);
        }

        static string Show(object value)
        {
            if (value == null)
                return "null";
            if (value is string)
                return "\"" + value + "\"";
            if (value is float)
                return ((float)value).ToString("R", CultureInfo.InvariantCulture);
            if (value is double)
                return ((double)value).ToString("R", CultureInfo.InvariantCulture);
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }
    }
}
