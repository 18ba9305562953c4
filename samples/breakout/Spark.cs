using System;
using Pelko;

namespace Breakout
{
    // A speck thrown off a broken brick in its colour, fading as it flies.
    public class Spark : Component
    {
        const double Life = 0.5;  // seconds
        Vector2 velocity;
        Vector2 fromCorner;  // kept from the field's corner, which a resize moves
        double age;
        SpriteRenderer sprite;
        Color color;

        public static void Burst(Vector2 at, Color color, Random random)
        {
            GameObject created = GameObject.Create();
            created.Transform.Position = at;
            created.Transform.ZOrder = 5;
            Spark spark = created.AddComponent<Spark>();
            double angle = random.NextDouble() * 2 * Math.PI;
            float speed = 80 + (float)random.NextDouble() * 160;
            spark.velocity = new Vector2((float)Math.Cos(angle), (float)Math.Sin(angle)) * speed;
            spark.fromCorner = at - Field.Corner;
            spark.color = color;
            spark.sprite.Color = color;
        }

        public override void OnAttached()
        {
            sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = "spark.png";
        }

        public override void Update(double deltaSeconds)
        {
            age += deltaSeconds;
            if (age >= Life)
            {
                GameObject.Destroy();
                return;
            }
            fromCorner += velocity * (float)deltaSeconds;
            GameObject.Transform.Position = Field.Corner + fromCorner;
            sprite.Color = color.WithAlpha((byte)(255 * (1 - age / Life)));
        }
    }
}
