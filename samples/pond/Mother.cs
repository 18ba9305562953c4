using Pelko;

namespace Pond
{
    // The turtle the keys move. The camera looks at her every frame; the
    // hatchlings she gathers are her transform's children, and follow each
    // of her moves and turns without code of their own.
    public class Mother : Component
    {
        const float Speed = 320;  // world units per second
        const float Side = 96;

        public override void OnAttached()
        {
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = Field.Turtle;
            sprite.Size = new Vector2(Side, Side);
            GameObject.Transform.Position = new Vector2(Field.Width / 2, Field.Height / 2);
            GameObject.Transform.ZOrder = 2;
            Camera.Position = GameObject.Transform.Position;
        }

        public override void Update(double deltaSeconds)
        {
            Transform transform = GameObject.Transform;
            Vector2 direction = new Vector2(Axis(Key.Left, Key.A, Key.Right, Key.D), Axis(Key.Up, Key.W, Key.Down, Key.S));
            if (direction != Vector2.Zero)
            {
                direction = direction / direction.Length;
                transform.Position = Field.Clamp(transform.Position + direction * (Speed * Time.DeltaTime));
                transform.RotationDegrees = Field.HeadingDegrees(direction);
            }
            Camera.Position = transform.Position;
        }

        static float Axis(Key less, Key lessToo, Key more, Key moreToo)
        {
            float value = 0;
            if (Input.IsKeyDown(less) || Input.IsKeyDown(lessToo))
                value -= 1;
            if (Input.IsKeyDown(more) || Input.IsKeyDown(moreToo))
                value += 1;
            return value;
        }
    }
}
