using System;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace Pelko
{
    // The game's code, compiled by the runtime's JIT before the game starts
    // rather than in the frame that first calls each method: a component's
    // Update would otherwise be compiled in the middle of the frame its first
    // game object is updated in, and every new kind of object would make
    // that frame late. That is this assembly and, for a game project, the
    // game's own assembly beside it, which references this one.
    internal static class GameCode
    {
        // Run by the engine once, when it has loaded the game assembly.
        internal static void Prepare()
        {
            Assembly api = typeof(GameCode).Assembly;
            string apiName = api.GetName().Name;
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (assembly == api || Array.Exists(assembly.GetReferencedAssemblies(), name => name.Name == apiName))
                    Prepare(assembly);
            }
        }

        static void Prepare(Assembly assembly)
        {
            const BindingFlags declared = BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public |
                                          BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
            Type[] types;
            try
            {
                types = assembly.GetTypes();
            }
            catch (ReflectionTypeLoadException partly)
            {
                types = partly.Types;
            }
            foreach (Type type in types)
            {
                if (type == null || type.ContainsGenericParameters)
                    continue;
                foreach (MethodInfo method in type.GetMethods(declared))
                    Prepare(method);
                foreach (ConstructorInfo constructor in type.GetConstructors(declared))
                {
                    // A static constructor runs when the game first needs it.
                    if (!constructor.IsStatic)
                        Prepare(constructor);
                }
            }
        }

        static void Prepare(MethodBase method)
        {
            if (method.IsAbstract || method.ContainsGenericParameters)
                return;
            try
            {
                RuntimeHelpers.PrepareMethod(method.MethodHandle);
            }
            catch (Exception)
            {
                // What can't be compiled now is compiled at its first call,
                // as without this.
            }
        }
    }
}
