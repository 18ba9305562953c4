using System;

namespace Pelko
{
    /// <summary>
    /// Marks a game's entry: the <see cref="Component"/> class that pelko
    /// attaches to the first game object when the game starts.
    /// </summary>
    /// <remarks>
    /// The entry is attached again after each reload of the game's code. Its
    /// <see cref="Component.OnAttached"/> or <see cref="Component.Start"/>
    /// builds the scene. A game has exactly one; a game without one starts
    /// from its class <c>Pelko.ExampleComponent</c>. A game with more than
    /// one marked class, or whose marked class is no component, doesn't
    /// start; pelko says why.
    /// </remarks>
    /// <example>
    /// <code>
    /// [GameEntry]
    /// public class Breakout : Component { ... }
    /// </code>
    /// </example>
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = false, Inherited = false)]
    public sealed class GameEntryAttribute : Attribute
    {
    }
}
