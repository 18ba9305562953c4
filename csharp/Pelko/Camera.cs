using System;

namespace Pelko
{
    /// <summary>
    /// The view of the game's world that the window shows: which world point
    /// lies at the screen's centre, how large the world is drawn and how it is
    /// turned.
    /// </summary>
    /// <remarks>
    /// <para>Until the game sets one of its properties the camera follows the
    /// window: world coordinates are the screen's pixels, whatever the
    /// window's size, <see cref="Position"/> is the screen's centre and
    /// <see cref="Zoom"/> 1. Setting <see cref="Position"/>,
    /// <see cref="Zoom"/> or <see cref="RotationDegrees"/> takes the view
    /// over: from then on a resized window shows more or less of the world
    /// around the same centre. <see cref="Reset"/> goes back.</para>
    /// <para>Sprites and texts whose <see cref="SpriteRenderer.ScreenSpace"/>
    /// or <see cref="TextRenderer.ScreenSpace"/> is true ignore the camera.
    /// The screen here is the window in its pixels, or the logical size of
    /// <see cref="Screen.SetLogicalSize"/> when the game set one. Every member
    /// belongs to the game's main thread.</para>
    /// </remarks>
    public static class Camera
    {
        /// <summary>
        /// The world point shown at the screen's centre; while the camera
        /// follows the window, the centre itself, (640, 360) in a window of
        /// 1280 x 720.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a point with a NaN or
        /// infinite coordinate; the camera stays as it was.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 Position
        {
            get
            {
                double x, y;
                Native.GetCameraPosition(out x, out y);
                return new Vector2((float)x, (float)y);
            }
            set
            {
                if (!IsFinite(value.X) || !IsFinite(value.Y))
                    throw new ArgumentException("A camera position must be finite, not " + value + ".", nameof(value));
                Native.SetCameraPosition(value.X, value.Y);
            }
        }

        /// <summary>
        /// How large the world is drawn: 1, the default, draws one world unit
        /// as one pixel of the screen, 2 draws everything twice as large about
        /// the screen's centre, 0.5 half as large.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">Set to 0, a negative
        /// value, NaN or infinity; the camera stays as it was.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static float Zoom
        {
            get { return (float)Native.GetCameraZoom(); }
            set
            {
                if (!(value > 0) || float.IsInfinity(value))
                    throw new ArgumentOutOfRangeException(nameof(value), value,
                                                          "A zoom must be a positive finite number.");
                Native.SetCameraZoom(value);
            }
        }

        /// <summary>
        /// The camera's turn in degrees, counter-clockwise: turning the camera
        /// one way shows the world turned the other way about the screen's
        /// centre. 0 at first.
        /// </summary>
        /// <exception cref="ArgumentException">Set to NaN or infinity; the
        /// camera stays as it was.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static double RotationDegrees
        {
            get { return Native.GetCameraRotation(); }
            set
            {
                if (double.IsNaN(value) || double.IsInfinity(value))
                    throw new ArgumentException("A camera rotation must be finite, not " + value + ".", nameof(value));
                Native.SetCameraRotation(value);
            }
        }

        /// <summary>
        /// True while the camera follows the window, before the game set any
        /// of its properties and after <see cref="Reset"/>.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool FollowsWindow => Native.GetCameraFollowsWindow();

        /// <summary>
        /// Makes the camera follow the window again: world coordinates are the
        /// screen's pixels, <see cref="Zoom"/> 1 and
        /// <see cref="RotationDegrees"/> 0. <see cref="Scene.Reload"/> does
        /// this too.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void Reset() { Native.ResetCamera(); }

        /// <summary>
        /// The world point that a point of the screen shows.
        /// </summary>
        /// <param name="screenPoint">In the screen's pixels, as
        /// <see cref="Input.MousePosition"/>: origin at the top left, y
        /// down.</param>
        /// <returns>The world point, as <see cref="Transform.Position"/> takes
        /// it.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 ScreenToWorld(Vector2 screenPoint)
        {
            double x, y;
            Native.ScreenToWorld(screenPoint.X, screenPoint.Y, out x, out y);
            return new Vector2((float)x, (float)y);
        }

        /// <summary>
        /// Where a world point shows on the screen: the way back of
        /// <see cref="ScreenToWorld"/>. A HUD drawn in screen space uses it to
        /// stand beside a thing of the world.
        /// </summary>
        /// <param name="worldPoint">A point of the world.</param>
        /// <returns>The point in the screen's pixels, origin at the top left, y
        /// down; outside the screen for a world point it doesn't
        /// show.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 WorldToScreen(Vector2 worldPoint)
        {
            double x, y;
            Native.WorldToScreen(worldPoint.X, worldPoint.Y, out x, out y);
            return new Vector2((float)x, (float)y);
        }

        static bool IsFinite(float value) => !float.IsNaN(value) && !float.IsInfinity(value);
    }
}
