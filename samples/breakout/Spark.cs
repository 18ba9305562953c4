using Pelko;

namespace Breakout
{
    // A speck thrown off a broken brick in its colour, shrinking through
    // the four frames of its sheet and fading as it flies.
    public class Spark : Component
    {
        const double Life = 0.5;  // seconds
        Vector2 velocity;
        Vector2 fromCorner;  // kept from the field's corner, which a resize moves

        public static void Burst(Vector2 at, Color color)
        {
            GameObject created = GameObject.Create();
            created.Transform.Position = at;
            created.Transform.ZOrder = 5;
            Spark spark = created.AddComponent<Spark>();
            spark.velocity = Rng.OnUnitCircle * Rng.Range(80f, 240f);
            spark.fromCorner = at - Field.Corner;
            SpriteRenderer sprite = created.GetComponent<SpriteRenderer>();
            sprite.Color = color;
            Tween.Color(sprite, color.WithAlpha(0), Life).Completed += () => created.Destroy();
        }

        public override void OnAttached()
        {
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = "spark.png";
            SpriteAnimator animator = GameObject.AddComponent<SpriteAnimator>();
            animator.SetGrid(8, 8);
            animator.FramesPerSecond = (float)(4 / Life);
            animator.Play(0, 3, false);
        }

        public override void Update(double deltaSeconds)
        {
            fromCorner += velocity * (float)deltaSeconds;
            GameObject.Transform.Position = Field.Corner + fromCorner;
        }
    }
}
