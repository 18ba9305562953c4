using System;

namespace Pelko.Testing
{
    /// <summary>
    /// Marks a test of the game's code, which <c>scripts/test-game</c> runs in
    /// a fresh scene of its own.
    /// </summary>
    /// <remarks>
    /// A test method is public, takes no arguments and returns void. It may be
    /// static, or an instance method of a class with a public constructor
    /// without arguments, made anew for each test. Put test classes under the
    /// game folder's <c>tests/</c>: <c>scripts/run</c> leaves them out of the
    /// game, <c>scripts/test-game</c> compiles them with it.
    /// </remarks>
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false, Inherited = false)]
    public sealed class GameTestAttribute : Attribute
    {
    }
}
