namespace Pelko
{
    // The game's time. It moves with updated frames only, so it stands still
    // while the game is paused (while "ERROR" is shown).
    public static class Time
    {
        // The time since the previous frame, as Update receives it.
        public static double DeltaSeconds => Native.GetDeltaSeconds();

        // The sum of DeltaSeconds over every updated frame, this one included.
        public static double TotalSeconds => Native.GetTotalSeconds();

        // The updated frames so far, this one included.
        public static long FrameCount => Native.GetFrameCount();
    }
}
