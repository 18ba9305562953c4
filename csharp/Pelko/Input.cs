using System;

namespace Pelko
{
    // The keyboard and the mouse as the game sees them in the current frame.
    // While a UI text field is being edited the game sees no keys, and while
    // the pointer is over a UI window or holds a UI item it sees no mouse
    // buttons; a UI window merely having focus takes nothing.
    public static class Input
    {
        public static bool IsKeyDown(Key key) => Native.IsKeyDown((int)key);

        // Whether the key went down since the previous updated frame.
        public static bool WasKeyPressed(Key key) => Native.WasKeyPressed((int)key);

        // Window pixels, origin top left, y down: where the pointer was last
        // seen over the window.
        public static Vector2 MousePosition
        {
            get
            {
                Vector2 position;
                Native.GetMousePosition(out position);
                return position;
            }
        }

        // `button`: 0 left, 1 right, 2 middle.
        public static bool IsMouseButtonDown(int button) => Native.IsMouseButtonDown(CheckedButton(button));

        // Whether the button went down since the previous updated frame.
        public static bool WasMouseButtonPressed(int button) => Native.WasMouseButtonPressed(CheckedButton(button));

        static int CheckedButton(int button)
        {
            if (button < 0 || button > 2)
                throw new ArgumentOutOfRangeException(nameof(button), button, "0 is the left button, 1 the right, 2 the middle.");
            return button;
        }
    }
}
