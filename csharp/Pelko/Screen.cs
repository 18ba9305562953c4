using System;

namespace Pelko
{
    /// <summary>
    /// The game's window. Every member belongs to the game's main thread.
    /// </summary>
    public static partial class Screen
    {
        /// <summary>
        /// The window's width in the pixels that sprites are placed in,
        /// following resizes; the logical width instead once the game set a
        /// logical size (<see cref="SetLogicalSize"/>). Before the window opens (in the entry's
        /// <see cref="Component.OnAttached"/>), the width it opens at: 1280
        /// unless <see cref="SetWindowSize"/> said otherwise.
        /// 0 while no engine runs.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static int Width
        {
            get
            {
                int width, height;
                Native.GetScreenSize(out width, out height);
                return width;
            }
        }

        /// <summary>
        /// The window's height in the pixels that sprites are placed in,
        /// following resizes; the logical height instead once the game set a
        /// logical size (<see cref="SetLogicalSize"/>). Before the window opens, the height it opens at:
        /// 720. 0 while no engine runs.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static int Height
        {
            get
            {
                int width, height;
                Native.GetScreenSize(out width, out height);
                return height;
            }
        }

        /// <summary>
        /// The window's title; "pelko" unless the game sets one. Set before the
        /// window opens (in the entry's <see cref="Component.OnAttached"/>),
        /// the window opens with it.
        /// </summary>
        /// <exception cref="ArgumentNullException">Set to null.</exception>
        /// <exception cref="ArgumentException">Set to a text that holds a NUL
        /// character.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread, or set while no engine runs.</exception>
        public static string Title
        {
            get { return Native.GetScreenTitle(); }
            set
            {
                if (value == null)
                    throw new ArgumentNullException(nameof(value));
                if (value.IndexOf('\0') >= 0)
                    throw new ArgumentException("a window title can't hold a NUL character", nameof(value));
                if (!Native.SetScreenTitle(value))
                    throw new InvalidOperationException("no engine is running");
            }
        }
    }
}
