using System;
using Pelko;

namespace Breakout
{
    // The playing field: a box of the game's own size, centred in the window
    // and kept centred when the window is resized. Everything of the game is
    // placed from the box's corner, so the game plays the same at any window
    // size; a window smaller than the box shows its middle.
    static class Field
    {
        // The box: the texts along its top, the walls inside it.
        public const float Width = 660, Height = 720;
        // Where the ball bounces off the top wall, from the box's corner,
        // below the texts. The side walls bounce it at the box's edges; the
        // bottom is open.
        public const float TopWallY = 90;

        // The box's top left corner in the window, in whole pixels so that
        // the sprites stay sharp.
        public static Vector2 Corner { get; private set; }

        public static float Left => Corner.X;
        public static float Right => Corner.X + Width;
        public static float Top => Corner.Y + TopWallY;
        public static float Bottom => Corner.Y + Height;
        public static float CentreX => Corner.X + Width / 2;

        // A point given from the box's corner.
        public static Vector2 At(float x, float y) => Corner + new Vector2(x, y);

        // Centres the box in the window as it is now; returns how far the
        // box moved, for what was placed from the old corner. A window
        // without a size yet (or none at all) leaves the box where it is.
        public static Vector2 Centre()
        {
            int width = Screen.Width, height = Screen.Height;
            if (width <= 0 || height <= 0)
                return Vector2.Zero;
            Vector2 corner = new Vector2((float)Math.Floor((width - Width) / 2), (float)Math.Floor((height - Height) / 2));
            Vector2 moved = corner - Corner;
            Corner = corner;
            return moved;
        }
    }
}
