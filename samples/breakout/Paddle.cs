using Pelko;

namespace Breakout
{
    // The bat at the bottom of the field, moved with the arrow keys or A
    // and D.
    public class Paddle : Component
    {
        public const float Width = 96, Height = 16;
        const float FromTop = 680;  // its middle, from the field's corner
        const float Speed = 600;  // pixels per second

        public override void OnAttached()
        {
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = "paddle.png";
            sprite.Color = new Color(225, 235, 255);
            GameObject.Transform.Position = Field.At(Field.Width / 2, FromTop);
            // Moved by its transform, which moves its collider too.
            ExampleComponent.Bouncer(GameObject, new Vector2(Width, Height));
        }

        public override void Update(double deltaSeconds)
        {
            float step = 0;
            if (Input.IsKeyDown(Key.Left) || Input.IsKeyDown(Key.A))
                step -= 1;
            if (Input.IsKeyDown(Key.Right) || Input.IsKeyDown(Key.D))
                step += 1;
            Vector2 at = GameObject.Transform.Position;
            at.X += step * Speed * (float)deltaSeconds;
            float half = Width / 2;
            if (at.X < Field.Left + half)
                at.X = Field.Left + half;
            if (at.X > Field.Right - half)
                at.X = Field.Right - half;
            GameObject.Transform.Position = at;
        }

        public float X => GameObject.Transform.Position.X;
        public float Y => GameObject.Transform.Position.Y;
    }
}
