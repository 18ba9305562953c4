using System;
using System.Reflection;
using System.Runtime.ExceptionServices;

namespace Pelko
{
    // Component classes found by their full names in every loaded assembly,
    // and their instances made: the one set of rules behind both ways of
    // attaching a component by name.
    internal static class ComponentClasses
    {
        // The public parameterless constructor of the concrete Component
        // `className`, or null with the reason in `whyNot`.
        internal static ConstructorInfo FindConstructor(string className, out string whyNot)
        {
            Type type = FindType(className);
            if (type == null)
            {
                whyNot = "There is no class '" + className + "' in the loaded assemblies.";
                return null;
            }
            if (!typeof(Component).IsAssignableFrom(type) || type.IsAbstract || type.ContainsGenericParameters)
            {
                whyNot = "'" + className + "' is not a concrete Component.";
                return null;
            }
            ConstructorInfo constructor = type.GetConstructor(Type.EmptyTypes);
            whyNot = constructor == null ? "'" + className + "' has no public parameterless constructor." : null;
            return constructor;
        }

        internal static Component Create(ConstructorInfo constructor)
        {
            try
            {
                return (Component)constructor.Invoke(null);
            }
            catch (TargetInvocationException wrapped) when (wrapped.InnerException != null)
            {
                throw Unwrapped(wrapped);
            }
        }

        internal static T Create<T>() where T : Component, new()
        {
            try
            {
                return new T();
            }
            catch (TargetInvocationException wrapped) when (wrapped.InnerException != null)
            {
                throw Unwrapped(wrapped);
            }
        }

        // The component's own exception, with its own stack, rather than
        // reflection's wrapper around it.
        static Exception Unwrapped(TargetInvocationException wrapped)
        {
            ExceptionDispatchInfo.Capture(wrapped.InnerException).Throw();
            return wrapped;
        }

        static Type FindType(string className)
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
                if (type != null && type.FullName == className)
                    return type;
            }
            return null;
        }
    }
}
