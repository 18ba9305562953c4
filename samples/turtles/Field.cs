using System;
using Pelko;

namespace Turtles
{
    // Where the turtles live: the window's default size, and what every
    // turtle shares.
    public static class Field
    {
        public const float Width = 1280.0f, Height = 720.0f;
        public const string Turtle = "tutel.png";
        // Wanderers lie in layers 0 to Layers - 1 (their ZOrder); the player
        // above them all.
        public const int Layers = 8;

        public static readonly Vector2 Centre = new Vector2(Width / 2, Height / 2);

        // The same scene every run.
        public static readonly Random Random = new Random(16);

        public static Vector2 Clamp(Vector2 position)
        {
            return new Vector2(Math.Max(0.0f, Math.Min(Width, position.X)), Math.Max(0.0f, Math.Min(Height, position.Y)));
        }

        // The turn that points the turtle's head, which is up in its image,
        // along `direction` (window pixels, y down), counter-clockwise.
        public static double HeadingDegrees(Vector2 direction)
        {
            return Math.Atan2(-direction.X, -direction.Y) * 180.0 / Math.PI;
        }
    }
}
