using System.Text;

namespace Pelko
{
    // What the engine's "Scene" window reads of a game object's components.
    // The engine passes its game objects as object: its calls are bound by
    // signatures of the runtime's own types.
    // Called only while that window shows them.
    internal static class Inspection
    {
        static int ComponentCount(object gameObject)
        {
            return ((GameObject)gameObject).Components.Count;
        }

        // Null when there is no such component any more.
        static object ComponentAt(object gameObject, int index)
        {
            var components = ((GameObject)gameObject).Components;
            return index >= 0 && index < components.Count ? components[index] : null;
        }

        // The components' type names in the order they were attached,
        // ", " between them.
        static string ComponentNames(object gameObject)
        {
            var components = ((GameObject)gameObject).Components;
            if (components.Count == 1)
                return components[0].GetType().Name;
            var names = new StringBuilder();
            for (int i = 0; i < components.Count; i++)
            {
                if (i > 0)
                    names.Append(", ");
                names.Append(components[i].GetType().Name);
            }
            return names.ToString();
        }
    }
}
