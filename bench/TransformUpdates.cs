using Pelko;

namespace PelkoBench
{
    // The same C# update twice: once on the game object's Transform, which
    // lives in the engine's native slot, once on a plain field.
    public class MovesTransform : Component
    {
        public override void Update(double deltaSeconds)
        {
            Transform transform = GameObject.Transform;
            transform.Position = transform.Position + TransformLoops.Step;
        }
    }

    public class MovesField : Component
    {
        public Vector2 Position;

        public override void Update(double deltaSeconds) { Position = Position + TransformLoops.Step; }
    }

    // The same updates called from a C# loop, which leaves out the engine's
    // native call per game object.
    public static class TransformLoops
    {
        public static readonly Vector2 Step = new Vector2(1.0f, 0.5f);

        static Component[] attached = new Component[0];
        static int attachedCount;
        static MovesField[] fields = new MovesField[0];

        public static void Reset(int capacity)
        {
            attached = new Component[capacity];
            attachedCount = 0;
        }

        // Makes `child` a child of `parent`.
        public static void Adopt(object child, object parent)
        {
            ((GameObject)child).Transform.Parent = ((GameObject)parent).Transform;
        }

        // The first component of the game object.
        public static void Add(object gameObject) { attached[attachedCount++] = ((GameObject)gameObject).Components[0]; }

        // Field updates of components of their own, for runs beside the
        // attached transform updates.
        public static void MakeFields(int count)
        {
            fields = new MovesField[count];
            for (int i = 0; i < count; i++)
                fields[i] = new MovesField();
        }

        public static void RunAttached(double deltaSeconds)
        {
            Component[] all = attached;
            int count = attachedCount;
            for (int i = 0; i < count; i++)
                all[i].Update(deltaSeconds);
        }

        public static void RunFields(double deltaSeconds)
        {
            MovesField[] all = fields;
            for (int i = 0; i < all.Length; i++)
                all[i].Update(deltaSeconds);
        }
    }
}
