using Pelko;

namespace Turtles
{
    // The turtle the arrow keys or WASD move, larger than the others and
    // above them all, turned toward where it goes.
    public class Player : Component
    {
        const float Speed = 240.0f;  // pixels per second
        const float Side = 128.0f;

        public override void OnAttached()
        {
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = Field.Turtle;
            sprite.Size = new Vector2(Side, Side);
            Transform transform = GameObject.Transform;
            transform.Position = Field.Centre;
            transform.ZOrder = Field.Layers;
        }

        public override void Update(double deltaSeconds)
        {
            Vector2 direction = new Vector2(Axis(Key.Left, Key.A, Key.Right, Key.D), Axis(Key.Up, Key.W, Key.Down, Key.S));
            if (direction == Vector2.Zero)
                return;
            direction = direction / direction.Length;
            Transform transform = GameObject.Transform;
            transform.Position = Field.Clamp(transform.Position + direction * (float)(Speed * deltaSeconds));
            transform.RotationDegrees = Field.HeadingDegrees(direction);
        }

        // Whether `point` is on the player (its shell and head, roughly).
        public bool Covers(Vector2 point)
        {
            return (point - GameObject.Transform.Position).Length < Side * 0.4f;
        }

        // -1, 0 or 1 along one axis, from the keys for either way.
        static float Axis(Key less, Key lessToo, Key more, Key moreToo)
        {
            float value = 0.0f;
            if (Input.IsKeyDown(less) || Input.IsKeyDown(lessToo))
                value -= 1.0f;
            if (Input.IsKeyDown(more) || Input.IsKeyDown(moreToo))
                value += 1.0f;
            return value;
        }
    }
}
