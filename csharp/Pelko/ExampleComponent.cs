namespace Pelko
{
    /// <summary>
    /// pelko's own default game: keeps the age of its game object, the time
    /// and the number of frames since it was attached. A game without a
    /// <see cref="GameEntryAttribute"/> entry starts from a component of this
    /// name.
    /// </summary>
    public class ExampleComponent : Component
    {
        /// <summary>Seconds of updated frames since the component was
        /// attached.</summary>
        public double ElapsedSeconds { get; private set; }

        /// <summary>Updated frames since the component was attached.</summary>
        public ulong FrameCount { get; private set; }

        /// <summary>Adds the frame to <see cref="ElapsedSeconds"/> and
        /// <see cref="FrameCount"/>.</summary>
        /// <param name="deltaSeconds">Seconds since the previous updated
        /// frame.</param>
        public override void Update(double deltaSeconds)
        {
            ElapsedSeconds += deltaSeconds;
            FrameCount++;
        }
    }
}
