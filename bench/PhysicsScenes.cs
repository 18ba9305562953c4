using System.Collections.Generic;
using Pelko;

namespace PhysicsBench
{
    // Counts the collisions it hears of, as a game's callback would.
    public class Hits : Component
    {
        public static int Count;

        public override void OnCollisionEnter2D(Collision2D collision) { Count++; }
    }

    public static class Scenes
    {
        static readonly List<GameObject> made = new List<GameObject>();
        // The pairs of Pairs(), for the managed loop that makes the calls
        // the dispatch makes.
        static readonly List<Collider2D> pairA = new List<Collider2D>();
        static readonly List<Collider2D> pairB = new List<Collider2D>();

        public static void Clear()
        {
            foreach (GameObject gameObject in made)
                gameObject.Destroy();
            made.Clear();
            pairA.Clear();
            pairB.Clear();
        }

        static void Wall(float x, float y, float width, float height)
        {
            GameObject wall = GameObject.Create();
            wall.Transform.Position = new Vector2(x, y);
            wall.AddComponent<BoxCollider2D>().Size = new Vector2(width, height);
            made.Add(wall);
        }

        static CircleCollider2D Circle(float x, float y, float radius, bool dynamic)
        {
            GameObject circle = GameObject.Create();
            circle.Transform.Position = new Vector2(x, y);
            if (dynamic)
                circle.AddComponent<Rigidbody2D>();
            CircleCollider2D shape = circle.AddComponent<CircleCollider2D>();
            shape.Radius = radius;
            circle.AddComponent<Hits>();
            made.Add(circle);
            return shape;
        }

        // `count` circles in a grid `columns` wide, dropped into an open box:
        // the same figures as the bare world of physics_bench.cpp.
        public static void Drop(int count, int columns, float radius, float spacing, float boxWidth, float floorY,
                                float pixelsPerMeter)
        {
            Physics2D.PixelsPerMeter = pixelsPerMeter;
            // 10 meters per second squared.
            Physics2D.Gravity = new Vector2(0, 10 * pixelsPerMeter);
            Wall(boxWidth / 2, floorY + 10, boxWidth, 20);
            Wall(-10, floorY / 2, 20, floorY);
            Wall(boxWidth + 10, floorY / 2, 20, floorY);
            for (int i = 0; i < count; i++)
                Circle(spacing * (i % columns) + spacing / 2, spacing * (i / columns) + spacing / 2, radius, true);
        }

        // `count` pairs that begin to touch in the next step: a dynamic
        // circle overlapping a static one a little.
        public static void Pairs(int count)
        {
            Physics2D.PixelsPerMeter = 100;
            Physics2D.Gravity = Vector2.Zero;
            for (int i = 0; i < count; i++)
            {
                float x = 40 * (i % 40), y = 40 * (i / 40);
                pairA.Add(Circle(x, y, 10, false));
                pairB.Add(Circle(x + 19.5f, y, 10, true));
            }
        }

        // What the dispatch calls for the pairs, without the engine: a
        // Collision2D for each side, and each component's callback.
        public static void CallPairs()
        {
            for (int i = 0; i < pairA.Count; i++)
            {
                Deliver(pairA[i], pairB[i], new Vector2(0, 0));
                Deliver(pairB[i], pairA[i], new Vector2(1, 0));
            }
        }

        static void Deliver(Collider2D own, Collider2D other, Vector2 normal)
        {
            GameObject gameObject = own.GameObject;
            if (gameObject.IsDestroyed)
                return;
            Collision2D collision = new Collision2D(other, own, gameObject.Transform.Position, normal, Vector2.Zero);
            IReadOnlyList<Component> components = gameObject.Components;
            int count = components.Count;
            for (int c = 0; c < count; c++)
                components[c].OnCollisionEnter2D(collision);
        }

        public static int HitCount() { return Hits.Count; }
    }
}
