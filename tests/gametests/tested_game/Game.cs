using System;
using Pelko;

// A small game for the test runner's own tests: a walker that the arrow
// keys move, that counts its jumps and remembers its last click.
namespace Tested
{
    [GameEntry]
    public class Game : Component
    {
        // Statics start afresh with each test's domain.
        public static int Starts;

        public override void Start()
        {
            Starts++;
            GameObject.Create().AddComponent<Walker>();
            Log.Info("scene started");
        }
    }

    public class Walker : Component
    {
        public const float Speed = 120;
        public static Walker Instance;
        public int Jumps;
        public Vector2 LastClick;
        public Vector2 LastRightClick;
        public string Typed = "";
        public float FirstRandom;

        public override void OnAttached()
        {
            Instance = this;
            FirstRandom = Rng.Value;
        }

        public override void Update(double deltaSeconds)
        {
            Gamepad pad = Gamepad.Get(0);
            float across = Input.IsKeyDown(Key.Right) ? 1 : pad.Axis(GamepadAxis.LeftX);
            GameObject.Transform.Position += new Vector2(Speed * across * (float)deltaSeconds, 0);
            if (Input.WasKeyPressed(Key.Space) || pad.WasButtonPressed(GamepadButton.A))
                Jumps++;
            if (Input.WasMouseButtonPressed(0))
                LastClick = Input.MousePosition;
            if (Input.WasMouseButtonPressed(MouseButton.Right))
                LastRightClick = Input.MousePosition;
            Typed += Input.TextTyped;
        }
    }

    public class Bomb : Component
    {
        public override void Update(double deltaSeconds)
        {
            throw new InvalidOperationException("the bomb went off");
        }
    }
}
