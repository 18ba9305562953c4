using System;
using System.Globalization;
using Pelko;

namespace Pond
{
    // The pond sample: a mother turtle swims a pond much larger than the
    // window with the arrow keys or WASD, and the camera follows her. The
    // hatchlings scattered about join her when she comes near and swim
    // behind her as her children. The score and a map of the pond stand
    // over the water in screen space and stay put while the view moves. Q
    // and E zoom, P pauses the pond's clock, R starts afresh. The game
    // draws at 1280 x 720 whatever the window's size.
    [GameEntry]
    public class PondGame : Component
    {
        public override void OnAttached()
        {
            Screen.SetLogicalSize((int)Field.ViewWidth, (int)Field.ViewHeight);
            Screen.ClearColor = new Color(24, 74, 112);

            for (int i = 0; i < Field.Pads; i++)
                Field.Scatter("dot.png", 40 + 60 * (float)Field.Random.NextDouble(), new Color(46, 120, 58), -1);

            GameObject mother = GameObject.Create();
            mother.Name = "mother";
            mother.AddComponent<Mother>();
            for (int i = 0; i < Field.Hatchlings; i++)
            {
                GameObject hatchling = GameObject.Create();
                hatchling.Name = "hatchling";
                hatchling.AddComponent<Hatchling>();
                // Three wait by the nest and join her at once.
                if (i < Field.ByTheNest)
                    hatchling.Transform.Position = mother.Transform.Position + new Vector2(60 * i - 60, 50);
            }
            GameObject.Create().AddComponent<Hud>();
            Log.Info("pond: " + Field.Hatchlings + " hatchlings in the pond");
        }

        public override void Update(double deltaSeconds)
        {
            if (Input.WasKeyPressed(Key.R))
                Scene.Reload();
            if (Input.WasKeyPressed(Key.P))
                Time.Scale = Time.Scale == 0 ? 1 : 0;
            // The zoom goes on while the pond's clock stands still.
            float zoom = Camera.Zoom;
            if (Input.IsKeyDown(Key.Q))
                zoom *= 1 - Time.UnscaledDeltaTime;
            if (Input.IsKeyDown(Key.E))
                zoom *= 1 + Time.UnscaledDeltaTime;
            Camera.Zoom = Math.Max(0.4f, Math.Min(2.5f, zoom));
        }
    }

    // The pond's size and what its parts share.
    public static class Field
    {
        public const float Width = 4000, Height = 2400;
        public const float ViewWidth = 1280, ViewHeight = 720;
        public const string Turtle = "tutel.png";
        public const int Hatchlings = 12, ByTheNest = 3, Pads = 60;

        // The same pond every run.
        public static readonly Random Random = new Random(31);

        public static Vector2 RandomPoint()
        {
            return new Vector2((float)Random.NextDouble() * Width, (float)Random.NextDouble() * Height);
        }

        public static Vector2 Clamp(Vector2 position)
        {
            return new Vector2(Math.Max(0, Math.Min(Width, position.X)), Math.Max(0, Math.Min(Height, position.Y)));
        }

        // The turn that points a turtle's head, which is up in its image,
        // along `direction`.
        public static double HeadingDegrees(Vector2 direction)
        {
            return Math.Atan2(-direction.X, -direction.Y) * 180.0 / Math.PI;
        }

        // A still sprite somewhere in the pond.
        public static void Scatter(string texture, float side, Color color, int zOrder)
        {
            GameObject made = GameObject.Create();
            SpriteRenderer sprite = made.AddComponent<SpriteRenderer>();
            sprite.Texture = texture;
            sprite.Size = new Vector2(side, side);
            sprite.Color = color;
            made.Transform.Position = RandomPoint();
            made.Transform.ZOrder = zOrder;
        }

        public static string Seconds(double seconds) => seconds.ToString("F1", CultureInfo.InvariantCulture);
    }
}
