using Pelko;
using Pelko.Testing;

// The game's own tests, which scripts/test-game runs, each in a fresh scene
// with its frames stepped at 1/60 s; scripts/run leaves this folder out.
public class BallTests
{
    [GameTest]
    public void TheRightKeyRollsTheBallRight()
    {
        Ball ball = GameObject.FindAll<Ball>()[0];
        float start = ball.GameObject.Transform.Position.X;
        GameTest.Hold(Key.Right);
        GameTest.Step(30);
        // Half a second at the ball's 300 pixels a second.
        Assert.Near(start + 150, ball.GameObject.Transform.Position.X, 0.01);
    }
}
