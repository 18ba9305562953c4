using Pelko;
using Pelko.Testing;

// The turtles' own tests, run by scripts/test-game.
namespace Turtles.Tests
{
    public class TurtlesTests
    {
        [GameTest]
        public void ThreeHundredWanderersAndAPlayerStart()
        {
            GameTest.Step();
            Assert.Equal(300, GameObject.FindAll<Wanderer>().Count);
            Assert.Equal(1, GameObject.FindAll<Player>().Count);
        }

        [GameTest]
        public void SpaceBringsFiftyMore()
        {
            GameTest.Step();
            GameTest.Press(Key.Space);
            GameTest.Step(2);
            Assert.Equal(350, GameObject.FindAll<Wanderer>().Count);
        }

        [GameTest]
        public void ThePlayerWalksWithTheArrowKeys()
        {
            GameTest.Step();
            Transform player = GameObject.FindAll<Player>()[0].GameObject.Transform;
            Vector2 start = player.Position;
            GameTest.Hold(Key.Down);
            GameTest.Step(15);
            GameTest.Release(Key.Down);
            // A quarter of a second at 240 pixels a second.
            Assert.Near(start + new Vector2(0, 60), player.Position, 0.5f);
        }
    }
}
