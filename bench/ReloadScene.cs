using System.Collections.Generic;
using Pelko;

namespace ReloadBench
{
    // The scene that reload_bench carries over: as many objects as it asks
    // for, each with a component of the fields a game's objects hold.
    [GameEntry]
    public class Entry : Component
    {
        public List<GameObject> Made = new List<GameObject>();

        public void Make(int count)
        {
            for (int i = 0; i < count; i++)
            {
                GameObject gameObject = GameObject.Create();
                gameObject.Transform.Position = new Vector2(i % 1280, i / 1280);
                Mover mover = gameObject.AddComponent<Mover>();
                mover.Speed = 100 + i;
                mover.Velocity = new Vector2(i, -i);
                mover.Name = "mover " + i;
                mover.Target = Made.Count > 0 ? Made[Made.Count - 1] : null;
                mover.Path[i % 4] = i;
                Made.Add(gameObject);
            }
        }

        public void Clear()
        {
            foreach (GameObject gameObject in Made)
                gameObject.Destroy();
            Made.Clear();
        }
    }

    public class Mover : Component
    {
        public float Speed = 100;
        public Vector2 Velocity;
        public string Name;
        public GameObject Target;
        public int[] Path = new int[4];
        public Color Tint = Color.White;
        int hits;
        bool resting = true;

        public override void Update(double deltaSeconds)
        {
            hits++;
            resting = !resting;
        }
    }
}
