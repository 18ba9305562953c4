using System.Diagnostics;
using Pelko;

// What one call from C# into the engine costs: a sprite's property set and
// read, and the clock read, two million times each in five rounds; then the
// game quits. Run it as a game: scripts/run bench/api_calls
[GameEntry]
public class ApiCalls : Component
{
    public override void OnAttached()
    {
        SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
        sprite.Texture = "tutel.png";
        const int calls = 2000000;
        for (int round = 0; round < 5; round++)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < calls; i++)
                sprite.Size = new Vector2(i & 63, 32);
            double setNs = watch.Elapsed.TotalMilliseconds * 1e6 / calls;
            watch.Restart();
            bool visible = false;
            for (int i = 0; i < calls; i++)
                visible ^= sprite.Visible;
            double getNs = watch.Elapsed.TotalMilliseconds * 1e6 / calls;
            watch.Restart();
            double sum = 0;
            for (int i = 0; i < calls; i++)
                sum += Time.TotalSeconds;
            double timeNs = watch.Elapsed.TotalMilliseconds * 1e6 / calls;
            // The results are printed so that no loop is left out as unused.
            Log.Info($"api calls: SpriteRenderer.Size set {setNs:F1} ns, SpriteRenderer.Visible get {getNs:F1} ns, " +
                     $"Time.TotalSeconds {timeNs:F1} ns ({visible}, {sum:F0})");
        }
        Application.Quit();
    }
}
