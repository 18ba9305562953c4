using System;
using System.Collections;
using Pelko;

namespace Breakout
{
    // The ball: held on the paddle until Space (or two seconds go by), then
    // a body of the physics, bouncing off the walls, the paddle and the
    // bricks at a steady speed.
    public class Ball : Component
    {
        const float Radius = 8;
        const double HoldSeconds = 2;

        public ExampleComponent Game;
        public Paddle Paddle;
        public float Speed = 420;  // pixels per second

        Rigidbody2D body;
        bool held, parked;
        Coroutine launching;

        public override void OnAttached()
        {
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = "ball.png";
            GameObject.Transform.ZOrder = 2;
            body = GameObject.AddComponent<Rigidbody2D>();
            // Fast, so checked along its whole way: it never passes through
            // a brick, however slow a frame.
            body.Continuous = true;
            body.FixedRotation = true;
            CircleCollider2D shape = GameObject.AddComponent<CircleCollider2D>();
            shape.Radius = Radius;
            shape.Bounciness = 1;
            shape.Friction = 0;
        }

        // Back on the paddle, to be launched again. Kinematic, it rides the
        // paddle without touching it.
        public void Hold()
        {
            held = true;
            parked = false;
            body.BodyType = BodyType.Kinematic;
            body.Velocity = Vector2.Zero;
            GameObject.GetComponent<SpriteRenderer>().Visible = true;
            if (launching != null)
                StopCoroutine(launching);
            launching = StartCoroutine(LaunchSoon());
        }

        IEnumerator LaunchSoon()
        {
            double until = Time.TotalSeconds + HoldSeconds;
            yield return new WaitUntil(() => Input.WasKeyPressed(Key.Space) || Time.TotalSeconds >= until);
            Launch();
        }

        // Out of the game until the next one.
        public void Park()
        {
            parked = true;
            if (launching != null)
                StopCoroutine(launching);
            body.BodyType = BodyType.Kinematic;
            body.Velocity = Vector2.Zero;
            GameObject.GetComponent<SpriteRenderer>().Visible = false;
        }

        public override void Update(double deltaSeconds)
        {
            if (parked)
                return;
            if (held)
            {
                GameObject.Transform.Position = new Vector2(Paddle.X, Paddle.Y - Paddle.Height / 2 - Radius);
                return;
            }
            if (GameObject.Transform.Position.Y > Field.Bottom + Radius)
                Game.BallLost();
        }

        // Bounces lose or gain a little speed: it is set back before each
        // step, and kept from running flat, where it would never come down.
        public override void FixedUpdate()
        {
            if (held || parked)
                return;
            Vector2 velocity = body.Velocity.Normalized;
            if (velocity == Vector2.Zero)
                return;
            if (Math.Abs(velocity.Y) < 0.2f)
                velocity = new Vector2(Math.Sign(velocity.X) * 0.98f, velocity.Y < 0 ? -0.2f : 0.2f);
            body.Velocity = velocity * Speed;
        }

        public override void OnCollisionEnter2D(Collision2D collision)
        {
            if (collision.GameObject.GetComponent<Paddle>() != null)
            {
                // Off to the side it was hit on, the steeper the nearer the
                // middle.
                float offset = (GameObject.Transform.Position.X - Paddle.X) / (Paddle.Width / 2 + Radius);
                double angle = Math.Max(-1, Math.Min(1, offset)) * 1.05;
                body.Velocity = new Vector2((float)Math.Sin(angle), -(float)Math.Cos(angle)) * Speed;
                Audio.Play("paddle.wav");
            }
            else if (collision.GameObject.GetComponent<Brick>() != null)
            {
                Game.BrickBroken(collision.GameObject);
            }
            else
            {
                Audio.Play("wall.wav", 0.5f);
            }
        }

        void Launch()
        {
            held = false;
            body.BodyType = BodyType.Dynamic;
            // Up, a little to the right.
            body.Velocity = new Vector2(0.5f, -0.866f) * Speed;
        }
    }
}
