using System;
using System.Diagnostics;
using Pelko;

// What a refused GameObject.Create costs once the engine holds as many game
// objects as it can, next to a managed throw and catch of the same exception;
// then the game quits. Run it as a game: scripts/run bench/full_pool
[GameEntry]
public class FullPool : Component
{
    static int Fail()
    {
        throw new InvalidOperationException("can't put new GameObject to GameObjectPool because it's full");
    }

    public override void OnAttached()
    {
        int made = 1;
        try
        {
            while (true)
            {
                GameObject.Create();
                made++;
            }
        }
        catch (InvalidOperationException)
        {
        }
        const int tries = 20000;
        for (int round = 0; round < 5; round++)
        {
            int refused = 0;
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < tries; i++)
            {
                try
                {
                    GameObject.Create();
                }
                catch (InvalidOperationException)
                {
                    refused++;
                }
            }
            double createUs = watch.Elapsed.TotalMilliseconds * 1e3 / tries;
            watch.Restart();
            int thrown = 0;
            for (int i = 0; i < tries; i++)
            {
                try
                {
                    thrown += Fail();
                }
                catch (InvalidOperationException)
                {
                    thrown++;
                }
            }
            double throwUs = watch.Elapsed.TotalMilliseconds * 1e3 / tries;
            Log.Info($"full pool ({made} game objects): a refused GameObject.Create {createUs:F2} us, " +
                     $"a managed throw {throwUs:F2} us, ratio {createUs / throwUs:F2} ({refused}, {thrown})");
        }
        Application.Quit();
    }
}
