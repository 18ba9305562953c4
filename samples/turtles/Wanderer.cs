using System;
using Pelko;

namespace Turtles
{
    // A turtle that wanders about in a layer of its own: the lower the
    // layer, the smaller, the slower and the further beneath the others. It
    // keeps a heading for a while, then takes another, and turns back at
    // the edges of the window.
    public class Wanderer : Component
    {
        float side;
        float speed;
        Vector2 heading;
        double untilTurn;

        public override void OnAttached()
        {
            int layer = Field.Random.Next(Field.Layers);
            side = 32.0f + 4.0f * layer;
            speed = 30.0f + 8.0f * layer;
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = Field.Turtle;
            sprite.Size = new Vector2(side, side);
            Transform transform = GameObject.Transform;
            transform.ZOrder = layer;
            transform.Position = new Vector2((float)Field.Random.NextDouble() * Field.Width,
                                             (float)Field.Random.NextDouble() * Field.Height);
            PickHeading();
        }

        public override void Update(double deltaSeconds)
        {
            untilTurn -= deltaSeconds;
            if (untilTurn <= 0)
                PickHeading();
            Transform transform = GameObject.Transform;
            Vector2 position = transform.Position + heading * (float)(speed * deltaSeconds);
            if (position.X < 0 || position.X > Field.Width)
                heading.X = -heading.X;
            if (position.Y < 0 || position.Y > Field.Height)
                heading.Y = -heading.Y;
            transform.Position = Field.Clamp(position);
            transform.RotationDegrees = Field.HeadingDegrees(heading);
        }

        // Whether `point` is on this turtle (its shell and head, roughly).
        public bool Covers(Vector2 point)
        {
            return (point - GameObject.Transform.Position).Length < side * 0.4f;
        }

        void PickHeading()
        {
            double angle = Field.Random.NextDouble() * 2.0 * Math.PI;
            heading = new Vector2((float)Math.Cos(angle), (float)Math.Sin(angle));
            untilTurn = 1.0 + Field.Random.NextDouble() * 3.0;
        }
    }
}
