using System;

namespace Pelko
{
    // The game's window.
    public static class Screen
    {
        // The window's size in the pixels sprites are placed in, following
        // resizes. Before the window opens (in the entry's OnAttached), the
        // size it opens at.
        public static int Width
        {
            get
            {
                int width, height;
                Native.GetScreenSize(out width, out height);
                return width;
            }
        }

        public static int Height
        {
            get
            {
                int width, height;
                Native.GetScreenSize(out width, out height);
                return height;
            }
        }

        // The window's title; set before the window opens, it opens with it.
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
