using System;
using System.Collections.Generic;
using System.Globalization;
using Turtles;

namespace Pelko
{
    // The turtles sample: a player turtle moved with the arrow keys or WASD,
    // a few hundred turtles wandering at different depths, Space for more,
    // a click on one to take it away, and a line in the log every second.
    // The engine attaches this component to its first game object before
    // the window opens; it builds the scene there and then runs the game.
    public class ExampleComponent : Component
    {
        const int FirstWanderers = 300;
        const int SpawnedPerPress = 50;

        readonly List<Wanderer> wanderers = new List<Wanderer>();
        Player player;
        double secondSeconds;
        int secondFrames;

        public override void OnAttached()
        {
            player = GameObject.Create().AddComponent<Player>();
            for (int i = 0; i < FirstWanderers; i++)
                Spawn();
        }

        public override void Update(double deltaSeconds)
        {
            if (Input.WasKeyPressed(Key.Space))
            {
                for (int i = 0; i < SpawnedPerPress; i++)
                    Spawn();
            }
            if (Input.WasMouseButtonPressed(0))
                TakeAwayTurtleAt(Input.MousePosition);
            LogEverySecond(deltaSeconds);
        }

        void Spawn()
        {
            wanderers.Add(GameObject.Create().AddComponent<Wanderer>());
        }

        // The topmost wanderer under `point`, if there is one, is destroyed.
        // The player lies above them all and is not taken away.
        void TakeAwayTurtleAt(Vector2 point)
        {
            if (player.Covers(point))
                return;
            int hit = -1;
            for (int i = 0; i < wanderers.Count; i++)
            {
                if (!wanderers[i].Covers(point))
                    continue;
                if (hit < 0 || Above(wanderers[i].GameObject, wanderers[hit].GameObject))
                    hit = i;
            }
            if (hit < 0)
                return;
            wanderers[hit].GameObject.Destroy();
            wanderers.RemoveAt(hit);
        }

        // Whether `a` lies over `b`: a higher ZOrder, or the same and made
        // later. Among equal ZOrders pelko draws the later-made on top as
        // long as no turtle has been taken away; after that, a new turtle may
        // be drawn beneath an older one of its layer, and a click where two
        // such overlap takes the newer one.
        static bool Above(GameObject a, GameObject b)
        {
            int az = a.Transform.ZOrder, bz = b.Transform.ZOrder;
            return az != bz ? az > bz : a.Id > b.Id;
        }

        void LogEverySecond(double deltaSeconds)
        {
            secondSeconds += deltaSeconds;
            secondFrames++;
            if (secondSeconds < 1.0)
                return;
            // The player is a turtle too.
            Log.Info(string.Format(CultureInfo.InvariantCulture, "turtles: {0}, frame time: {1:F1} ms",
                wanderers.Count + 1, secondSeconds * 1000.0 / secondFrames));
            secondSeconds = 0;
            secondFrames = 0;
        }
    }
}
