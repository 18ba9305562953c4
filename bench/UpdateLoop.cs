using Pelko;

namespace PelkoBench
{
    // The managed limit of the update pass: the same InvokeUpdate on the same
    // game objects, called from a loop that never leaves managed code, and
    // for game objects with a Counter, the same Update on their components.
    public static class UpdateLoop
    {
        static GameObject[] objects = new GameObject[0];
        static int count;
        static Component[] counters = new Component[0];
        static int counterCount;

        public static void Reset(int capacity)
        {
            objects = new GameObject[capacity];
            count = 0;
            counters = new Component[capacity];
            counterCount = 0;
        }

        public static void Add(object gameObject)
        {
            GameObject added = (GameObject)gameObject;
            objects[count++] = added;
            Counter counter = added.GetComponent<Counter>();
            if (counter != null)
                counters[counterCount++] = counter;
        }

        public static void Run(double deltaSeconds)
        {
            GameObject[] all = objects;
            int n = count;
            for (int i = 0; i < n; i++)
                all[i].InvokeUpdate(deltaSeconds);
        }

        // A loop over the components themselves, the way a game's own update
        // manager would call them.
        public static void RunComponents(double deltaSeconds)
        {
            Component[] all = counters;
            int n = counterCount;
            for (int i = 0; i < n; i++)
                all[i].Update(deltaSeconds);
        }

        public static void Destroy(object gameObject)
        {
            ((GameObject)gameObject).Destroy();
        }
    }

    // A component with the least an update does: it adds to a field.
    public class Counter : Component
    {
        public double Total;

        public override void Update(double deltaSeconds)
        {
            Total += deltaSeconds;
        }
    }
}
