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
        /// Whether the key went up since the previous updated frame: true in
        /// one frame for each release of a press the game saw (a key pressed
        /// while a UI text field had the keys is the UI's, release
        /// included). A press and release between two frames makes both
        /// <see cref="WasKeyPressed"/> and this true in the same frame.
        /// </summary>
        /// <param name="key">The key, by its place on a US keyboard.</param>
        /// <returns>True in the frame after it went up.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool WasKeyReleased(Key key) => Native.WasKeyReleased((int)key);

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

        /// <summary>
        /// Whether a mouse button went up since the previous updated frame:
        /// true in one frame for each release of a press the game saw.
        /// </summary>
        /// <param name="button">0 for the left button, 1 the right, 2 the
        /// middle.</param>
        /// <returns>True in the frame after it went up.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="button"/>
        /// is not 0, 1 or 2.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool WasMouseButtonReleased(int button) => Native.WasMouseButtonReleased(CheckedButton(button));

        /// <summary>Whether a mouse button is held down in this frame.</summary>
        /// <param name="button">The button.</param>
        /// <returns>True while it is down.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="button"/>
        /// names no button.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool IsMouseButtonDown(MouseButton button) => IsMouseButtonDown((int)button);

        /// <summary>Whether a mouse button went down since the previous updated
        /// frame: true in one frame for each click.</summary>
        /// <param name="button">The button.</param>
        /// <returns>True in the frame after it went down.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="button"/>
        /// names no button.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool WasMouseButtonPressed(MouseButton button) => WasMouseButtonPressed((int)button);

        /// <summary>Whether a mouse button went up since the previous updated
        /// frame, as <see cref="WasMouseButtonReleased(int)"/>.</summary>
        /// <param name="button">The button.</param>
        /// <returns>True in the frame after it went up.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="button"/>
        /// names no button.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool WasMouseButtonReleased(MouseButton button) => WasMouseButtonReleased((int)button);

        /// <summary>
        /// How far the mouse wheel turned since the previous updated frame,
        /// in the wheel's steps (fractions of one on a touchpad or a smooth
        /// wheel): <see cref="Vector2.Y"/> positive turned away from you (up),
        /// negative towards you; <see cref="Vector2.X"/> positive to the
        /// right. The system's "natural scrolling" is undone, so up is up.
        /// Zero in frames without scrolling, and while the pointer is over
        /// one of pelko's UI windows, which scroll themselves.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 MouseWheel
        {
            get
            {
                Vector2 wheel;
                Native.GetMouseWheel(out wheel);
                return wheel;
            }
        }

        /// <summary>
        /// The text typed since the previous updated frame, as the keyboard's
        /// layout and the system's input method make it (accents and all):
        /// for a name entry, add it to what you hold and take
        /// <see cref="Key.Backspace"/> away yourself. Empty in most frames,
        /// and while a UI text field of pelko's has the keys. Keys that type
        /// nothing (arrows, Return, Backspace) are not in it.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static string TextTyped => Native.GetTextTyped() ?? string.Empty;

        static int CheckedButton(int button)
        {
            if (button < 0 || button > 2)
                throw new ArgumentOutOfRangeException(nameof(button), button, "0 is the left button, 1 the right, 2 the middle.");
            return button;
        }
    }
}
