using Pelko;
using Pelko.Testing;

namespace Tested.Tests
{
    // Each test's scene starts in its first frame, as the game does: the
    // entry's Start makes the walker, which updates from the frame after.
    public class WalkerTests
    {
        static void StartScene() { GameTest.Step(); }

        [GameTest]
        public void HoldingRightWalksAtItsSpeed()
        {
            StartScene();
            GameTest.Hold(Key.Right);
            GameTest.Step(60);
            GameTest.Release(Key.Right);
            GameTest.Step(10);
            Assert.Near(Walker.Speed, Walker.Instance.GameObject.Transform.Position.X, 0.01);
        }

        [GameTest]
        public void APressIsOneJump()
        {
            StartScene();
            GameTest.Press(Key.Space);
            GameTest.Step(5);
            Assert.Equal(1, Walker.Instance.Jumps);
        }

        [GameTest]
        public void AClickIsSeenWhereItWas()
        {
            StartScene();
            GameTest.Click(0, new Vector2(300, 200));
            GameTest.Step();
            Assert.Equal(new Vector2(300, 200), Walker.Instance.LastClick);
        }

        [GameTest]
        public void TheClockStartsAtZeroAndStepsAtSixtyFrames()
        {
            Assert.Equal(0L, Time.FrameCount);
            GameTest.Step(60);
            Assert.Equal(60L, Time.FrameCount);
            Assert.Near(1.0, Time.TotalSeconds, 1e-9);
        }

        [GameTest]
        public void FreshScene1LeavesThingsBehind()
        {
            StartScene();
            Game.Starts += 10;
            for (int i = 0; i < 5; i++)
                GameObject.Create();
            GameTest.Hold(Key.Right);
            GameTest.Step();
        }

        [GameTest]
        public void FreshScene2SeesNoneOfThem()
        {
            Assert.Equal(0, Game.Starts, "the last test's statics");
            StartScene();
            Assert.Equal(1, Game.Starts);
            GameTest.Step(60);
            Assert.Equal(0f, Walker.Instance.GameObject.Transform.Position.X, "a key held by another test");
        }

        [GameTest]
        public void AScreenshotIsSaved()
        {
            StartScene();
            var sprite = Walker.Instance.GameObject.AddComponent<SpriteRenderer>();
            sprite.Texture = "square.png";
            Walker.Instance.GameObject.Transform.Position = new Vector2(100, 100);
            GameTest.Step();
            GameTest.Screenshot("walker");
        }

        [GameTest]
        public void ARightClickIsTheRightButtons()
        {
            StartScene();
            GameTest.Click(MouseButton.Right, new Vector2(40, 50));
            GameTest.Step();
            Assert.Equal(new Vector2(40, 50), Walker.Instance.LastRightClick);
            Assert.Equal(Vector2.Zero, Walker.Instance.LastClick);
        }

        [GameTest]
        public void TypedTextArrivesWhole()
        {
            StartScene();
            GameTest.Type("Hällö, wörld! A name longer than one SDL text event holds");
            GameTest.Step();
            Assert.Equal("Hällö, wörld! A name longer than one SDL text event holds", Walker.Instance.Typed);
        }

        [GameTest]
        public void AGamepadsButtonAndStickReachTheGame()
        {
            StartScene();
            GameTest.PressGamepadButton(GamepadButton.A);
            GameTest.Step(3);
            Assert.Equal(1, Walker.Instance.Jumps);
            GameTest.SetGamepadAxis(GamepadAxis.LeftX, 1);
            GameTest.Step(60);
            GameTest.SetGamepadAxis(GamepadAxis.LeftX, 0);
            GameTest.Step();
            Assert.Near(Walker.Speed, Walker.Instance.GameObject.Transform.Position.X, 0.5);
        }

        [GameTest]
        public void RandomNumbersStartFromTheTestsSeed1()
        {
            Assert.Equal(GameTest.RandomSeed, Rng.Seed);
            StartScene();
            Rng.Seed = GameTest.RandomSeed;
            Assert.Equal(Rng.Value, Walker.Instance.FirstRandom, "the walker's first random number");
        }

        [GameTest]
        public void RandomNumbersStartFromTheTestsSeed2()
        {
            RandomNumbersStartFromTheTestsSeed1();
        }

        [GameTest]
        public void AReplayedSessionPlaysItsFramesAndInput()
        {
            GameTest.Replay("tests/sessions/two-jumps.session");
            Assert.Equal(2, Walker.Instance.Jumps);
            // Right was down for two frames of 0.25 s.
            Assert.Near(2 * 0.25 * Walker.Speed, Walker.Instance.GameObject.Transform.Position.X, 0.01);
            Assert.Near(1.5, Time.TotalSeconds, 1e-9);
        }

        [GameTest]
        public void ADamagedSessionIsRefused()
        {
            var refused = Assert.Throws<System.IO.InvalidDataException>(
                () => GameTest.Replay("tests/sessions/damaged.session"));
            Assert.True(refused.Message.Contains("damaged at line 5: expected 'down' or 'up'"), refused.Message);
        }

        [GameTest]
        public static void StaticTestsRunToo()
        {
            StartScene();
            Assert.True(Walker.Instance != null, "the entry made the walker");
        }
    }
}
