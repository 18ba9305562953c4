using System;
using System.Collections.Generic;
using System.Reflection;

namespace Pelko
{
    // Which of the update pass's methods a component class overrides, found
    // once per class: the pass leaves out game objects with nothing to call.
    internal struct ComponentOverrides
    {
        static readonly MethodInfo baseStart = typeof(Component).GetMethod("Start");
        static readonly MethodInfo baseUpdate = typeof(Component).GetMethod("Update");
        static readonly MethodInfo baseFixedUpdate = typeof(Component).GetMethod("FixedUpdate");
        static readonly MethodInfo[] baseContacts =
        {
            typeof(Component).GetMethod("OnCollisionEnter2D"), typeof(Component).GetMethod("OnCollisionExit2D"),
            typeof(Component).GetMethod("OnTriggerEnter2D"), typeof(Component).GetMethod("OnTriggerExit2D"),
        };
        static readonly Dictionary<Type, ComponentOverrides> known = new Dictionary<Type, ComponentOverrides>();

        internal bool Start;
        internal bool Update;
        internal bool FixedUpdate;
        // Any of the contact callbacks.
        internal bool Contacts;

        internal static ComponentOverrides Of(Type type)
        {
            ComponentOverrides overrides;
            if (!known.TryGetValue(type, out overrides))
            {
                overrides.Start = Overrides(type, baseStart);
                overrides.Update = Overrides(type, baseUpdate);
                overrides.FixedUpdate = Overrides(type, baseFixedUpdate);
                foreach (MethodInfo contact in baseContacts)
                    overrides.Contacts |= Overrides(type, contact);
                known.Add(type, overrides);
            }
            return overrides;
        }

        // Whether a class between `type` and Component overrides `method`.
        static bool Overrides(Type type, MethodInfo method)
        {
            const BindingFlags declared =
                BindingFlags.DeclaredOnly | BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
            for (Type inBetween = type; inBetween != typeof(Component); inBetween = inBetween.BaseType)
            {
                foreach (MethodInfo candidate in inBetween.GetMethods(declared))
                {
                    if (candidate.GetBaseDefinition().MethodHandle == method.MethodHandle)
                        return true;
                }
            }
            return false;
        }
    }
}
