using Pelko;

namespace Pond
{
    // What stands over the water in screen space, whatever the camera
    // shows: the count and the clock at the top left, and a map of the
    // pond at the top right with a dot for the mother and each hatchling.
    public class Hud : Component
    {
        const float MapWidth = 200, MapHeight = 120, Margin = 16;

        TextRenderer score;
        GameObject mapDot;
        readonly GameObject[] hatchlingDots = new GameObject[Field.Hatchlings];

        public override void OnAttached()
        {
            score = GameObject.AddComponent<TextRenderer>();
            score.ScreenSpace = true;
            score.FontSize = 28;
            GameObject.Transform.Position = new Vector2(Margin, Margin + 14);
            GameObject.Transform.ZOrder = 10;

            GameObject map = Dot("square.png", new Vector2(MapWidth, MapHeight), new Color(10, 40, 70, 200), 10);
            map.Transform.Position = new Vector2(Field.ViewWidth - Margin - MapWidth / 2, Margin + MapHeight / 2);
            for (int i = 0; i < hatchlingDots.Length; i++)
                hatchlingDots[i] = Dot("dot.png", new Vector2(6, 6), new Color(255, 230, 160), 11);
            mapDot = Dot("dot.png", new Vector2(10, 10), Color.White, 12);
        }

        public override void Update(double deltaSeconds)
        {
            GameObject mother = GameObject.Find("mother");
            int gathered = mother == null ? 0 : mother.Transform.Children.Count;
            score.Text = gathered == Field.Hatchlings
                ? "All " + Field.Hatchlings + " gathered in " + Field.Seconds(Time.TotalSeconds) + " s! R for a new pond"
                : "Gathered " + gathered + " of " + Field.Hatchlings + (Time.Scale == 0 ? "  (paused)" : "");
            if (mother != null)
                mapDot.Transform.Position = OnMap(mother.Transform.Position);
            int next = 0;
            foreach (Hatchling hatchling in GameObject.FindAll<Hatchling>())
                hatchlingDots[next++].Transform.Position = OnMap(hatchling.GameObject.Transform.Position);
        }

        static Vector2 OnMap(Vector2 world)
        {
            return new Vector2(Field.ViewWidth - Margin - MapWidth + world.X / Field.Width * MapWidth,
                               Margin + world.Y / Field.Height * MapHeight);
        }

        static GameObject Dot(string texture, Vector2 size, Color color, int zOrder)
        {
            GameObject dot = GameObject.Create();
            SpriteRenderer sprite = dot.AddComponent<SpriteRenderer>();
            sprite.Texture = texture;
            sprite.Size = size;
            sprite.Color = color;
            sprite.ScreenSpace = true;
            dot.Transform.ZOrder = zOrder;
            return dot;
        }
    }
}
