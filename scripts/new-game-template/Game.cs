using Pelko;

// The game's entry: pelko attaches it to the first game object when the
// game starts. Its OnAttached builds the scene before the window opens.
[GameEntry]
public class Game : Component
{
    public override void OnAttached()
    {
        Screen.Title = "@GAME_TITLE@";
        GameObject ball = GameObject.Create();
        ball.Transform.Position = new Vector2(Screen.Width / 2, Screen.Height / 2);
        SpriteRenderer sprite = ball.AddComponent<SpriteRenderer>();
        sprite.Texture = "ball.png";  // assets/ball.png of this folder
        ball.AddComponent<Ball>();
        Log.Info("the game has started");
    }

    public override void Update(double deltaSeconds)
    {
        if (Input.WasKeyPressed(Key.Escape))
            Application.Quit();
    }
}

// Rolls where the arrow keys send it, staying on the screen; Space spins it
// a quarter turn.
public class Ball : Component
{
    const float Speed = 300;  // pixels per second

    public override void Update(double deltaSeconds)
    {
        var step = new Vector2(0, 0);
        if (Input.IsKeyDown(Key.Left)) step.X -= 1;
        if (Input.IsKeyDown(Key.Right)) step.X += 1;
        if (Input.IsKeyDown(Key.Up)) step.Y -= 1;
        if (Input.IsKeyDown(Key.Down)) step.Y += 1;

        Transform transform = GameObject.Transform;
        Vector2 position = transform.Position + step * (float)(Speed * deltaSeconds);
        position.X = System.Math.Max(0, System.Math.Min(Screen.Width, position.X));
        position.Y = System.Math.Max(0, System.Math.Min(Screen.Height, position.Y));
        transform.Position = position;

        if (Input.WasKeyPressed(Key.Space))
        {
            transform.RotationDegrees += 90;
            Log.Info($"space: the ball turned to {transform.RotationDegrees} degrees");
        }
    }
}
