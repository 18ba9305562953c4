using System;
using System.Collections.Generic;
using Breakout;

namespace Pelko
{
    // The breakout sample: a paddle on the arrow keys (or A and D), a ball
    // that bounces off the walls, the paddle and the bricks, bricks tinted
    // from one white image, the score and the lives as text, sounds for the
    // hits and a lost ball, and game over with Enter to play again. The
    // field is the right half of the window, beside "Debug Options".
    // The engine attaches this component to its first game object before
    // the window opens; it builds the scene there and runs the game.
    public class ExampleComponent : Component
    {
        public const float FieldLeft = 600, FieldRight = 1260, FieldTop = 90, FieldBottom = 720;
        const int Columns = 9, Rows = 5, FirstLives = 3;
        const float BrickWidth = 64, BrickHeight = 24, BrickGap = 6, FirstRowY = 140;

        // One tint per row, from the top.
        static readonly Color[] RowColors =
        {
            new Color(235, 64, 52), new Color(245, 150, 40), new Color(240, 215, 60),
            new Color(90, 200, 80), new Color(60, 170, 230),
        };
        static readonly int[] RowPoints = { 50, 40, 30, 20, 10 };

        readonly List<GameObject> bricks = new List<GameObject>();
        readonly Random random = new Random(1);
        Paddle paddle;
        Ball ball;
        TextRenderer scoreText, livesText, message;
        int score, lives, level;
        bool over;

        public override void OnAttached()
        {
            scoreText = Label(new Vector2(FieldLeft + 10, 60), TextAlignment.Left, 28);
            livesText = Label(new Vector2(FieldRight - 10, 60), TextAlignment.Right, 28);
            message = Label(new Vector2((FieldLeft + FieldRight) / 2, 480), TextAlignment.Center, 36);

            GameObject paddleObject = GameObject.Create();
            paddle = paddleObject.AddComponent<Paddle>();
            ball = GameObject.Create().AddComponent<Ball>();
            ball.Game = this;
            ball.Paddle = paddle;
            NewGame();
        }

        public override void Start()
        {
            // The window is open now: decode everything before the first
            // frame that needs it.
            Assets.Preload("brick.png", "paddle.png", "ball.png", "spark.png",
                           "paddle.wav", "brick.wav", "wall.wav", "lost.wav");
        }

        public override void Update(double deltaSeconds)
        {
            if (over && (Input.WasKeyPressed(Key.Return) || Input.WasKeyPressed(Key.Space)))
                NewGame();
        }

        TextRenderer Label(Vector2 position, TextAlignment alignment, int size)
        {
            GameObject label = GameObject.Create();
            label.Transform.Position = position;
            label.Transform.ZOrder = 10;
            TextRenderer text = label.AddComponent<TextRenderer>();
            text.Alignment = alignment;
            text.FontSize = size;
            return text;
        }

        void NewGame()
        {
            score = 0;
            lives = FirstLives;
            level = 0;
            over = false;
            message.Text = "";
            NextLevel();
            ShowCounts();
        }

        void NextLevel()
        {
            level++;
            foreach (GameObject brick in bricks)
                brick.Destroy();
            bricks.Clear();
            float left = FieldLeft + (FieldRight - FieldLeft - Columns * (BrickWidth + BrickGap) + BrickGap) / 2;
            for (int row = 0; row < Rows; row++)
            {
                for (int column = 0; column < Columns; column++)
                {
                    GameObject brick = GameObject.Create();
                    brick.Transform.Position = new Vector2(left + column * (BrickWidth + BrickGap) + BrickWidth / 2,
                                                           FirstRowY + row * (BrickHeight + BrickGap));
                    SpriteRenderer sprite = brick.AddComponent<SpriteRenderer>();
                    sprite.Texture = "brick.png";
                    sprite.Color = RowColors[row];
                    brick.AddComponent<Brick>().Points = RowPoints[row];
                    bricks.Add(brick);
                }
            }
            ball.Speed = 420 * (1 + 0.1f * (level - 1));
            ball.Hold();
            Log.Info("breakout: level " + level);
        }

        void ShowCounts()
        {
            scoreText.Text = "Score " + score;
            livesText.Text = "Lives " + lives;
            Log.Info("breakout: score " + score + ", lives " + lives);
        }

        // The brick the ball overlaps, if any: the ball's centre and radius.
        internal GameObject BrickAt(Vector2 centre, float radius)
        {
            foreach (GameObject brick in bricks)
            {
                Vector2 at = brick.Transform.Position;
                if (Math.Abs(centre.X - at.X) < BrickWidth / 2 + radius && Math.Abs(centre.Y - at.Y) < BrickHeight / 2 + radius)
                    return brick;
            }
            return null;
        }

        internal static Vector2 BrickHalfSize => new Vector2(BrickWidth / 2, BrickHeight / 2);

        internal void BrickBroken(GameObject brick)
        {
            Color color = brick.GetComponent<SpriteRenderer>().Color;
            score += brick.GetComponent<Brick>().Points;
            for (int i = 0; i < 8; i++)
                Spark.Burst(brick.Transform.Position, color, random);
            bricks.Remove(brick);
            brick.Destroy();
            Audio.Play("brick.wav", 0.7f);
            ShowCounts();
            if (bricks.Count == 0)
                NextLevel();
        }

        internal void BallLost()
        {
            lives--;
            Audio.Play("lost.wav");
            ShowCounts();
            if (lives > 0)
            {
                ball.Hold();
                return;
            }
            over = true;
            ball.Park();
            message.Text = "Game over\nEnter plays again";
        }
    }
}
