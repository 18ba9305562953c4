using Pelko;
using Pelko.Testing;

// Breakout's own tests, run by scripts/test-game: the paddle, the ball that
// waits on it, and bricks broken by the physics, all stepped frame by frame.
namespace Breakout.Tests
{
    public class BreakoutTests
    {
        static Paddle Paddle => GameObject.FindAll<Paddle>()[0];
        static Ball Ball => GameObject.FindAll<Ball>()[0];

        [GameTest]
        public void ThePaddleFollowsTheArrowKeys()
        {
            GameTest.Step();
            float start = Paddle.X;
            GameTest.Hold(Key.Left);
            GameTest.Step(15);
            GameTest.Release(Key.Left);
            // A quarter of a second at 600 pixels a second.
            Assert.Near(start - 150, Paddle.X, 0.5);
        }

        [GameTest]
        public void TheBallWaitsOnThePaddleUntilSpace()
        {
            GameTest.Step(10);
            Vector2 held = Ball.GameObject.Transform.Position;
            Assert.Near(Paddle.X, held.X, 0.5, "on the paddle's middle");
            GameTest.Press(Key.Space);
            GameTest.Step(30);
            Assert.True(Ball.GameObject.Transform.Position.Y < held.Y - 100, "the ball flew up");
        }

        [GameTest]
        public void TheBallBreaksBricks()
        {
            GameTest.Step();
            int bricks = GameObject.FindAll<Brick>().Count;
            GameTest.Press(Key.Space);
            GameTest.Step(5 * 60);
            Assert.True(GameObject.FindAll<Brick>().Count < bricks, "no brick broken in five seconds");
        }
    }
}
