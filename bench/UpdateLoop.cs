using Pelko;

namespace PelkoBench
{
    // The managed limit of the update pass: the same InvokeUpdate on the same
    // game objects, called from a loop that never leaves managed code.
    public static class UpdateLoop
    {
        static GameObject[] objects = new GameObject[0];
        static int count;

        public static void Reset(int capacity)
        {
            objects = new GameObject[capacity];
            count = 0;
        }

        public static void Add(object gameObject)
        {
            objects[count++] = (GameObject)gameObject;
        }

        public static void Run(double deltaSeconds)
        {
            GameObject[] all = objects;
            int n = count;
            for (int i = 0; i < n; i++)
                all[i].InvokeUpdate(deltaSeconds);
        }
    }
}
