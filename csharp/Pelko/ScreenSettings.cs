using System;

namespace Pelko
{
    public static partial class Screen
    {
        // Far beyond any display, and small enough that sizes times scales
        // stay exact.
        const int LargestSize = 16384;

        /// <summary>
        /// The colour the window is cleared to before every frame, beneath
        /// every sprite; pelko's own dark blue (35, 35, 50) at first. Its
        /// <see cref="Color.A"/> is ignored. pelko's "Debug Options" window
        /// edits the same colour.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Color ClearColor
        {
            get { return Color.FromPacked(Native.GetClearColor()); }
            set { Native.SetClearColor(value.Packed); }
        }

        /// <summary>
        /// Whether the window covers the whole display (desktop fullscreen,
        /// at the display's own resolution); false at first. Set before the
        /// window opens (in the entry's <see cref="Component.OnAttached"/>), it
        /// opens that way. <see cref="Width"/> and <see cref="Height"/> follow.
        /// </summary>
        /// <exception cref="InvalidOperationException">The display refused;
        /// called on a thread other than the game's main thread, or set while
        /// no engine runs.</exception>
        public static bool Fullscreen
        {
            get { return Native.GetFullscreen(); }
            set
            {
                string failure;
                if (!Native.SetFullscreen(value, out failure))
                    throw new InvalidOperationException(failure ?? "no engine is running");
            }
        }

        /// <summary>
        /// Whether each frame is presented in step with the display's refresh,
        /// which keeps the picture from tearing; true at first. Off, frames
        /// come as fast as pelko's frame cap lets them.
        /// </summary>
        /// <exception cref="InvalidOperationException">The renderer refused;
        /// called on a thread other than the game's main thread, or set while
        /// no engine runs.</exception>
        public static bool VSync
        {
            get { return Native.GetVSync(); }
            set
            {
                string failure;
                if (!Native.SetVSync(value, out failure))
                    throw new InvalidOperationException(failure ?? "no engine is running");
            }
        }

        /// <summary>
        /// Resizes the window; before it opens, the size it opens at. The
        /// player may resize it again, and a fullscreen window keeps the
        /// display's size until <see cref="Fullscreen"/> is turned off.
        /// </summary>
        /// <param name="width">In window pixels, 1 to 16384.</param>
        /// <param name="height">In window pixels, 1 to 16384.</param>
        /// <exception cref="ArgumentOutOfRangeException">A size under 1 or over
        /// 16384; the window stays as it was.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void SetWindowSize(int width, int height)
        {
            CheckSize(width, nameof(width));
            CheckSize(height, nameof(height));
            Native.SetWindowSize(width, height);
        }

        /// <summary>
        /// Makes the game draw at a size of its own, whatever the window's: the
        /// game's screen is <paramref name="width"/> x
        /// <paramref name="height"/> pixels, scaled as a whole to fit the
        /// window and centred in it, with black bars where the window's shape
        /// differs. From then on <see cref="Width"/>, <see cref="Height"/>,
        /// <see cref="Input.MousePosition"/> and the <see cref="Camera"/> are
        /// in those pixels. pelko's own UI stays at the window's pixels.
        /// SetLogicalSize(0, 0) goes back to the window's pixels.
        /// </summary>
        /// <param name="width">1 to 16384, or 0 with a height of 0.</param>
        /// <param name="height">1 to 16384, or 0 with a width of 0.</param>
        /// <exception cref="ArgumentOutOfRangeException">A size under 1 or over
        /// 16384 (but for 0 x 0); nothing changes.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void SetLogicalSize(int width, int height)
        {
            if (width != 0 || height != 0)
            {
                CheckSize(width, nameof(width));
                CheckSize(height, nameof(height));
            }
            Native.SetLogicalSize(width, height);
        }

        static void CheckSize(int size, string name)
        {
            if (size < 1 || size > LargestSize)
                throw new ArgumentOutOfRangeException(name, size, "A size must be 1 to 16384 pixels.");
        }
    }
}
