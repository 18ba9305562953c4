using System.Collections;
using System.Globalization;
using Pelko;

// A game whose log tells what its input did, frame by frame, with random
// numbers and a coroutine in game time: a replay of a session must log the
// same lines as the session played.
namespace Recorded
{
    [GameEntry]
    public class Game : Component
    {
        Vector2 position = new Vector2(640, 360);
        int jumps;

        public override void Start()
        {
            StartCoroutine(Ticks());
        }

        IEnumerator Ticks()
        {
            for (int tick = 1; ; tick++)
            {
                yield return new WaitForSeconds(0.5f);
                Say("tick " + tick + ", luck " + Rng.Range(0, 1000));
            }
        }

        public override void Update(double deltaSeconds)
        {
            float step = 200 * (float)deltaSeconds;
            if (Input.IsKeyDown(Key.Right)) position.X += step;
            if (Input.IsKeyDown(Key.Left)) position.X -= step;
            if (Input.WasKeyPressed(Key.Space))
                Say("jump " + ++jumps + ", luck " + Rng.Value.ToString("R", CultureInfo.InvariantCulture));
            if (Input.WasMouseButtonPressed(0))
                Say("click at " + Input.MousePosition);
            if (Input.WasKeyPressed(Key.Right) || Input.WasKeyPressed(Key.Left))
                Say("walk");
            if (Input.MouseWheel != Vector2.Zero)
                Say("wheel " + Input.MouseWheel);
            if (Input.TextTyped.Length > 0)
                Say("typed " + Input.TextTyped);
        }

        void Say(string what)
        {
            Log.Info(string.Format(CultureInfo.InvariantCulture, "game: frame {0}, {1:R} s, at {2:R}: {3}",
                Time.FrameCount, Time.TotalSeconds, position.X, what));
        }
    }
}
