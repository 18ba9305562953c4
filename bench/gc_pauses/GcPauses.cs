using System.Collections.Generic;
using Pelko;

// Garbage every frame, so that the runtime collects its nursery a few times
// a second, for ten seconds; then the game quits. The pauses are the
// runtime's own log lines:
//   MONO_LOG_LEVEL=debug MONO_LOG_MASK=gc scripts/run bench/gc_pauses
// and bench/gc_pauses.py runs it with the watchdog on and off.
[GameEntry]
public class GcPauses : Component
{
    readonly List<object> kept = new List<object>();
    double seconds;

    public override void Update(double deltaSeconds)
    {
        seconds += deltaSeconds;
        for (int i = 0; i < 50000; i++)
        {
            object garbage = new int[4];
            // A few survive for a while, as a game's objects do.
            if (i % 1000 == 0)
                kept.Add(garbage);
        }
        if (kept.Count > 5000)
            kept.RemoveRange(0, 2500);
        if (seconds > 10)
            Application.Quit();
    }
}
