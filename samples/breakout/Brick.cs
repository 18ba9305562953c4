using Pelko;

namespace Breakout
{
    // What a brick is worth when the ball breaks it.
    public class Brick : Component
    {
        public int Points;
    }
}
