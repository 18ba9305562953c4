using System;
using System.Collections;
using Pelko;

namespace Breakout
{
    // The ball: held on the paddle until Space (or two seconds go by), then
    // bouncing off the walls, the paddle and the bricks.
    public class Ball : Component
    {
        const float Radius = 8;
        const double HoldSeconds = 2;

        public ExampleComponent Game;
        public Paddle Paddle;
        public float Speed = 420;  // pixels per second

        Vector2 velocity;
        bool held, parked;
        Coroutine launching;

        public override void OnAttached()
        {
            SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = "ball.png";
            GameObject.Transform.ZOrder = 2;
        }

        // Back on the paddle, to be launched again.
        public void Hold()
        {
            held = true;
            parked = false;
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
            // Small steps, so that a slow frame doesn't carry the ball
            // through a brick.
            double left = Math.Min(deltaSeconds, 0.1);
            while (left > 0 && !held && !parked)
            {
                double step = Math.Min(left, 1.0 / 240);
                Move((float)step);
                left -= step;
            }
        }

        void Launch()
        {
            held = false;
            // Up, a little to the right.
            velocity = new Vector2(0.5f, -0.866f) * Speed;
        }

        void Move(float seconds)
        {
            Vector2 at = GameObject.Transform.Position + velocity * seconds;
            if (at.X < Field.Left + Radius && velocity.X < 0 ||
                at.X > Field.Right - Radius && velocity.X > 0)
            {
                velocity.X = -velocity.X;
                Audio.Play("wall.wav", 0.5f);
            }
            if (at.Y < Field.Top + Radius && velocity.Y < 0)
            {
                velocity.Y = -velocity.Y;
                Audio.Play("wall.wav", 0.5f);
            }
            if (velocity.Y > 0 && Math.Abs(at.Y - Paddle.Y) < Paddle.Height / 2 + Radius &&
                Math.Abs(at.X - Paddle.X) < Paddle.Width / 2 + Radius)
            {
                // Off to the side it was hit on, the steeper the nearer the middle.
                float offset = (at.X - Paddle.X) / (Paddle.Width / 2 + Radius);
                double angle = offset * 1.05;
                velocity = new Vector2((float)Math.Sin(angle), -(float)Math.Cos(angle)) * Speed;
                Audio.Play("paddle.wav");
            }
            GameObject brick = Game.BrickAt(at, Radius);
            if (brick != null)
            {
                // Back off the side it went deepest into.
                Vector2 centre = brick.Transform.Position;
                Vector2 half = ExampleComponent.BrickHalfSize;
                float intoX = half.X + Radius - Math.Abs(at.X - centre.X);
                float intoY = half.Y + Radius - Math.Abs(at.Y - centre.Y);
                if (intoX < intoY)
                    velocity.X = at.X < centre.X ? -Math.Abs(velocity.X) : Math.Abs(velocity.X);
                else
                    velocity.Y = at.Y < centre.Y ? -Math.Abs(velocity.Y) : Math.Abs(velocity.Y);
                Game.BrickBroken(brick);
            }
            GameObject.Transform.Position = at;
            if (at.Y > Field.Bottom + Radius)
                Game.BallLost();
        }
    }
}
