namespace Pelko
{
    // Keeps the age of its game object: the time and the number of frames
    // since it was attached.
    public class ExampleComponent : Component
    {
        public double ElapsedSeconds { get; private set; }

        public ulong FrameCount { get; private set; }

        public override void Update(double deltaSeconds)
        {
            ElapsedSeconds += deltaSeconds;
            FrameCount++;
        }
    }
}
