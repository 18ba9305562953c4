using Pelko;

namespace Pond
{
    // A small turtle that waits in the pond, bobbing, until the mother comes
    // near; then it becomes one of her children, in a place of its own in
    // the line behind her.
    public class Hatchling : Component
    {
        const float Side = 36;
        const float JoinDistance = 90;

        GameObject mother;
        double bob;

        public bool Joined => GameObject.Transform.Parent != null;

        public override void OnAttached()
        {
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = Field.Turtle;
            sprite.Size = new Vector2(Side, Side);
            sprite.Color = new Color(255, 230, 160);
            GameObject.Transform.Position = Field.RandomPoint();
            GameObject.Transform.ZOrder = 1;
            bob = Field.Random.NextDouble() * 6;
        }

        public override void Start()
        {
            mother = GameObject.Find("mother");
        }

        public override void Update(double deltaSeconds)
        {
            Transform transform = GameObject.Transform;
            if (Joined)
                return;
            bob += deltaSeconds;
            transform.RotationDegrees = 20 * System.Math.Sin(bob * 2);
            if ((mother.Transform.Position - transform.Position).Length > JoinDistance)
                return;
            int place = mother.Transform.Children.Count;
            transform.Parent = mother.Transform;
            // Behind her (down in her own frame, her head being up), in a
            // zigzag line.
            transform.LocalPosition = new Vector2(place % 2 == 0 ? -22 : 22, 70 + 34 * place);
            transform.LocalRotationDegrees = 0;
            Log.Info("pond: " + mother.Transform.Children.Count + " of " + Field.Hatchlings + " gathered after " +
                     Field.Seconds(Time.TotalSeconds) + " s");
        }
    }
}
