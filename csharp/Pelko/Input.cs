using System;

namespace Pelko
{
    /// <summary>
    /// The keyboard and the mouse as the game sees them in the current frame:
    /// the window's input less what pelko's own UI takes.
    /// </summary>
    /// <remarks>
    /// While a UI text field is being edited the game sees no keys; while the
    /// pointer is over a UI window, holds a UI item or a menu is open, it sees
    /// no mouse buttons; a key or button pressed then stays the UI's until it
    /// is released. A UI window merely having focus takes nothing. While
    /// pelko's "Scene" window is open, the left button picks game objects and
    /// is not the game's. Every member belongs to the game's main thread.
    /// </remarks>
    public static partial class Input
    {
        /// <summary>Whether the key is held down in this frame.</summary>
        /// <param name="key">The key, by its place on a US keyboard.</param>
        /// <returns>True while it is down; false for a value that names no
        /// key.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool IsKeyDown(Key key) => Native.IsKeyDown((int)key);

        /// <summary>
        /// Whether the key went down since the previous updated frame: true in
        /// one frame for each press. Holding it down doesn't press it again.
        /// </summary>
        /// <param name="key">The key, by its place on a US keyboard.</param>
        /// <returns>True in the frame after it went down.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool WasKeyPressed(Key key) => Native.WasKeyPressed((int)key);

        /// <summary>
        /// Where the pointer was last seen over the window, in window pixels:
        /// origin at the top left, y down, as
        /// <see cref="Transform.Position"/>. (0, 0) until it has been over the
        /// window.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 MousePosition
        {
            get
            {
                Vector2 position;
                Native.GetMousePosition(out position);
                return position;
            }
        }

        /// <summary>Whether a mouse button is held down in this frame.</summary>
        /// <param name="button">0 for the left button, 1 the right, 2 the
        /// middle.</param>
        /// <returns>True while it is down.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="button"/>
        /// is not 0, 1 or 2.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool IsMouseButtonDown(int button) => Native.IsMouseButtonDown(CheckedButton(button));

        /// <summary>
        /// Whether a mouse button went down since the previous updated frame:
        /// true in one frame for each click.
        /// </summary>
        /// <param name="button">0 for the left button, 1 the right, 2 the
        /// middle.</param>
        /// <returns>True in the frame after it went down.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="button"/>
        /// is not 0, 1 or 2.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool WasMouseButtonPressed(int button) => Native.WasMouseButtonPressed(CheckedButton(button));

        static int CheckedButton(int button)
        {
            if (button < 0 || button > 2)
                throw new ArgumentOutOfRangeException(nameof(button), button, "0 is the left button, 1 the right, 2 the middle.");
            return button;
        }
    }
}
