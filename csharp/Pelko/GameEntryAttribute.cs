using System;

namespace Pelko
{
    // Marks a game's entry: the component that pelko attaches to the first
    // game object when the game starts, whose OnAttached or Start builds the
    // scene. A game has exactly one; a game without one starts from its
    // Pelko.ExampleComponent.
    //
    //     [GameEntry]
    //     public class Breakout : Component { ... }
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = false, Inherited = false)]
    public sealed class GameEntryAttribute : Attribute
    {
    }
}
