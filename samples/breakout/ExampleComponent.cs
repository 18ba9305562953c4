using System;
using System.Collections.Generic;
using Breakout;

namespace Pelko
{
    // The breakout sample: a paddle on the arrow keys (or A and D), a ball
    // that bounces off the walls, the paddle and the bricks (all of them
    // bodies of the physics, the ball the only one that moves), bricks tinted
    // from one white image, the score and the lives as text, sounds for the
    // hits and a lost ball, and game over with Enter to play again. The
    // field stands in the middle of the window and stays there when the
    // window is resized (see Field).
    // The engine attaches this component to its first game object before
    // the window opens; it builds the scene there and runs the game.
    public class ExampleComponent : Component
    {
        const int Columns = 9, Rows = 5, FirstLives = 3;
        // From the field's corner, as every place below.
        const float BrickWidth = 64, BrickHeight = 24, BrickGap = 6, FirstRowY = 140;
        const float TextY = 60, MessageY = 480;
        const float WallThickness = 6;
        static readonly Color WallColor = new Color(86, 94, 128);

        // One tint per row, from the top.
        static readonly Color[] RowColors =
        {
            new Color(235, 64, 52), new Color(245, 150, 40), new Color(240, 215, 60),
            new Color(90, 200, 80), new Color(60, 170, 230),
        };
        static readonly int[] RowPoints = { 50, 40, 30, 20, 10 };

        readonly List<GameObject> bricks = new List<GameObject>();
        // What stays where it was put: the walls and the texts.
        readonly List<GameObject> fixtures = new List<GameObject>();
        Paddle paddle;
        Ball ball;
        TextRenderer scoreText, livesText, message;
        int score, lives, level;
        bool over;

        public override void OnAttached()
        {
            // The same sparks every game.
            Rng.Seed = 1;
            // Before the window opens the screen has the size the window
            // opens at.
            Field.Centre();
            scoreText = Label(Field.At(10, TextY), TextAlignment.Left, 28);
            livesText = Label(Field.At(Field.Width - 10, TextY), TextAlignment.Right, 28);
            message = Label(Field.At(Field.Width / 2, MessageY), TextAlignment.Center, 36);
            BuildWalls();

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
            Assets.Preload("brick.png", "paddle.png", "ball.png", "spark.png", "wall.png",
                           "paddle.wav", "brick.wav", "wall.wav", "lost.wav");
        }

        public override void Update(double deltaSeconds)
        {
            // A resized window: everything moves with the field, the ball
            // in flight too, so the game goes on as it was.
            Vector2 moved = Field.Centre();
            if (moved != Vector2.Zero)
                MoveAll(moved);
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
            fixtures.Add(label);
            return text;
        }

        // The two sides and the top, just outside where the ball bounces.
        void BuildWalls()
        {
            float top = Field.TopWallY - WallThickness;
            float sideHeight = Field.Height - top;
            Wall(new Vector2(-WallThickness / 2, top + sideHeight / 2), new Vector2(WallThickness, sideHeight));
            Wall(new Vector2(Field.Width + WallThickness / 2, top + sideHeight / 2),
                 new Vector2(WallThickness, sideHeight));
            Wall(new Vector2(Field.Width / 2, top + WallThickness / 2),
                 new Vector2(Field.Width + 2 * WallThickness, WallThickness));
        }

        void Wall(Vector2 centre, Vector2 size)
        {
            GameObject wall = GameObject.Create();
            wall.Transform.Position = Field.At(centre.X, centre.Y);
            SpriteRenderer sprite = wall.AddComponent<SpriteRenderer>();
            sprite.Texture = "wall.png";
            sprite.Size = size;
            sprite.Color = WallColor;
            Bouncer(wall, size);
            fixtures.Add(wall);
        }

        void MoveAll(Vector2 moved)
        {
            foreach (GameObject fixture in fixtures)
                fixture.Transform.Position += moved;
            foreach (GameObject brick in bricks)
                brick.Transform.Position += moved;
            paddle.GameObject.Transform.Position += moved;
            ball.GameObject.Transform.Position += moved;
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
            float left = (Field.Width - Columns * (BrickWidth + BrickGap) + BrickGap) / 2;
            for (int row = 0; row < Rows; row++)
            {
                for (int column = 0; column < Columns; column++)
                {
                    GameObject brick = GameObject.Create();
                    brick.Transform.Position = Field.At(left + column * (BrickWidth + BrickGap) + BrickWidth / 2,
                                                        FirstRowY + row * (BrickHeight + BrickGap));
                    SpriteRenderer sprite = brick.AddComponent<SpriteRenderer>();
                    sprite.Texture = "brick.png";
                    sprite.Color = RowColors[row];
                    brick.AddComponent<Brick>().Points = RowPoints[row];
                    Bouncer(brick, new Vector2(BrickWidth, BrickHeight));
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

        // A static box the ball bounces off without losing speed.
        internal static void Bouncer(GameObject gameObject, Vector2 size)
        {
            BoxCollider2D box = gameObject.AddComponent<BoxCollider2D>();
            box.Size = size;
            box.Bounciness = 1;
            box.Friction = 0;
        }

        internal void BrickBroken(GameObject brick)
        {
            Color color = brick.GetComponent<SpriteRenderer>().Color;
            score += brick.GetComponent<Brick>().Points;
            for (int i = 0; i < 8; i++)
                Spark.Burst(brick.Transform.Position, color);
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
