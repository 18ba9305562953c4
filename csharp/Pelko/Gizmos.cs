namespace Pelko
{
    /// <summary>
    /// Debug lines: outlines drawn over the sprites, in the sprites' own
    /// positions, to see what the code thinks (a collider's box, a path, an
    /// aim).
    /// </summary>
    /// <remarks>
    /// A line drawn during an update pass (in an <see cref="Component.Update"/>,
    /// a coroutine, a tween's handler) shows in that frame and in the frames
    /// after it until the next update pass begins: draw it again in every
    /// <see cref="Component.Update"/> to keep it, and it stays while the game
    /// is paused or "ERROR" is shown. Lines are a pixel wide and lie above every sprite and text,
    /// beneath pelko's UI, in the order drawn; a colour's alpha blends them.
    /// A frame without any costs nothing. A shipped game draws none unless it
    /// runs with the environment variable <c>PELKO_DEBUG</c> set. Every
    /// member belongs to the game's main thread.
    /// </remarks>
    public static class Gizmos
    {
        /// <summary>
        /// Whether lines drawn are shown: false in a shipped game run without
        /// <c>PELKO_DEBUG</c>, where the calls below do nothing. Test it to
        /// skip the work of finding what to draw.
        /// </summary>
        /// <exception cref="System.InvalidOperationException">Called on a
        /// thread other than the game's main thread.</exception>
        public static bool Enabled => Native.AreGizmosEnabled();

        /// <summary>A straight line from <paramref name="from"/> to
        /// <paramref name="to"/>.</summary>
        /// <param name="from">One end.</param>
        /// <param name="to">The other end.</param>
        /// <param name="color">Its colour.</param>
        /// <exception cref="System.InvalidOperationException">Called on a
        /// thread other than the game's main thread.</exception>
        public static void Line(Vector2 from, Vector2 to, Color color) =>
            Native.DrawGizmoLine(from.X, from.Y, to.X, to.Y, color.Packed);

        /// <summary>The outline of a rectangle, its four sides.</summary>
        /// <param name="rect">The rectangle, as <see cref="Pelko.Rect"/> has
        /// it: X and Y its top left corner.</param>
        /// <param name="color">Its colour.</param>
        /// <exception cref="System.InvalidOperationException">Called on a
        /// thread other than the game's main thread.</exception>
        public static void Rect(Rect rect, Color color)
        {
            if (!Native.AreGizmosEnabled())
                return;
            float left = rect.X, top = rect.Y, right = rect.X + rect.Width, bottom = rect.Y + rect.Height;
            uint packed = color.Packed;
            Native.DrawGizmoLine(left, top, right, top, packed);
            Native.DrawGizmoLine(right, top, right, bottom, packed);
            Native.DrawGizmoLine(right, bottom, left, bottom, packed);
            Native.DrawGizmoLine(left, bottom, left, top, packed);
        }

        /// <summary>The outline of a circle, of segments short enough to look
        /// round.</summary>
        /// <param name="center">Its centre.</param>
        /// <param name="radius">Its radius in pixels; 0, a negative radius or
        /// NaN draws nothing.</param>
        /// <param name="color">Its colour.</param>
        /// <exception cref="System.InvalidOperationException">Called on a
        /// thread other than the game's main thread.</exception>
        public static void Circle(Vector2 center, float radius, Color color) =>
            Native.DrawGizmoCircle(center.X, center.Y, radius, color.Packed);
    }
}
