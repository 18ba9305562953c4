using System;

namespace Pelko.Testing
{
    /// <summary>
    /// A failed check of <see cref="Assert"/>: it ends the test, which the
    /// runner reports with this message and the line of the check.
    /// </summary>
    public sealed class AssertionException : Exception
    {
        /// <summary>A failed check, saying what was expected and what was
        /// found.</summary>
        /// <param name="message">What failed.</param>
        public AssertionException(string message) : base(message)
        {
        }
    }
}
