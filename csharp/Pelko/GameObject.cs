using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.ExceptionServices;

namespace Pelko
{
    // The managed half of a game object. The engine creates it, runs its
    // constructor with the object's id and pool slot, attaches components by
    // class name and calls InvokeUpdate once per frame.
    public class GameObject
    {
        readonly List<Component> components = new List<Component>();

        public GameObject(ulong id, uint index)
        {
            Id = id;
            Index = index;
        }

        // Unique for the whole run; ids are never reused.
        public ulong Id { get; }

        // The engine's pool slot of this object.
        public uint Index { get; }

        // In the order they were attached, which is the order they update in.
        public IReadOnlyList<Component> Components => components;

        public T GetComponent<T>() where T : Component
        {
            foreach (Component component in components)
            {
                if (component is T found)
                    return found;
            }
            return null;
        }

        public void InvokeUpdate(double deltaSeconds)
        {
            // A component attached during this pass starts with the next one.
            int count = components.Count;
            for (int i = 0; i < count; i++)
                components[i].Update(deltaSeconds);
        }

        // Creates the component `className` (a full name such as
        // "Pelko.ExampleComponent") from any loaded assembly and attaches it.
        // False when there is no such class or it is not a concrete
        // Component with a public parameterless constructor. Exceptions thrown
        // by the component's own constructor or OnAttached propagate.
        public bool TryCreateComponent_internal(string className)
        {
            ConstructorInfo constructor = FindComponentConstructor(className);
            if (constructor == null)
                return false;

            Component component;
            try
            {
                component = (Component)constructor.Invoke(null);
            }
            catch (TargetInvocationException wrapped) when (wrapped.InnerException != null)
            {
                // Report the component's own exception, not reflection's wrapper.
                ExceptionDispatchInfo.Capture(wrapped.InnerException).Throw();
                throw;
            }
            component.GameObject = this;
            component.OnAttached();
            components.Add(component);
            return true;
        }

        static ConstructorInfo FindComponentConstructor(string className)
        {
            if (string.IsNullOrEmpty(className))
                return null;
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                Type type;
                try
                {
                    type = assembly.GetType(className, false);
                }
                catch (Exception exception) when (exception is ArgumentException || exception is System.IO.IOException ||
                                                  exception is BadImageFormatException || exception is TypeLoadException)
                {
                    // A malformed name or an assembly that can't be read holds no component.
                    continue;
                }
                // The type name parser forgives things (surrounding blanks, for
                // one) that a full class name doesn't have.
                if (type == null || type.FullName != className)
                    continue;
                if (!typeof(Component).IsAssignableFrom(type) || type.IsAbstract || type.ContainsGenericParameters)
                    return null;
                return type.GetConstructor(Type.EmptyTypes);
            }
            return null;
        }
    }
}
