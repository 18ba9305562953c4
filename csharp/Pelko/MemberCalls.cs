using System;
using System.Collections.Generic;
using System.Reflection;
using System.Threading;

namespace Pelko
{
    // How the engine calls a component's property getters and setters (for
    // its "Scene" window) and a game object's Destroy (for that window and
    // for a reload): as ordinary calls, the way the update pass calls game
    // code, so that the engine's watchdog can interrupt one that never
    // returns, and with an abort of the engine's thread (the watchdog's, or
    // the game's own) reset where the call ends. Called through the
    // runtime's reflection instead, a getter that loops can't be
    // interrupted.
    internal static class MemberCalls
    {

        interface IAccessor
        {
            object Get(object target);
            void Set(object target, object value);
        }

        // The getter or setter as a delegate of its own types.
        sealed class Accessor<TTarget, TValue> : IAccessor
        {
            readonly Func<TTarget, TValue> get;
            readonly Action<TTarget, TValue> set;

            public Accessor(MethodInfo method)
            {
                if (method.ReturnType == typeof(void))
                    set = (Action<TTarget, TValue>)Delegate.CreateDelegate(typeof(Action<TTarget, TValue>), method);
                else
                    get = (Func<TTarget, TValue>)Delegate.CreateDelegate(typeof(Func<TTarget, TValue>), method);
            }

            public object Get(object target) { return get((TTarget)target); }

            public void Set(object target, object value) { set((TTarget)target, (TValue)value); }
        }

        static readonly Dictionary<MethodInfo, IAccessor> accessors = new Dictionary<MethodInfo, IAccessor>();

        static IAccessor AccessorOf(MethodInfo method)
        {
            IAccessor accessor;
            if (accessors.TryGetValue(method, out accessor))
                return accessor;
            Type value = method.ReturnType == typeof(void) ? method.GetParameters()[0].ParameterType : method.ReturnType;
            Type type = typeof(Accessor<,>).MakeGenericType(method.DeclaringType, value);
            accessor = (IAccessor)Activator.CreateInstance(type, method);
            accessors[method] = accessor;
            return accessor;
        }

        // The getter's value, boxed, or a MemberCallFailure.
        static object Get(object target, object getter)
        {
            try
            {
                return AccessorOf((MethodInfo)getter).Get(target);
            }
            catch (ThreadAbortException aborted)
            {
                Thread.ResetAbort();
                return new MemberCallFailure(aborted);
            }
            catch (Exception failure)
            {
                return new MemberCallFailure(failure);
            }
        }

        // Destroys the game object, its components' OnDestroy first: null, or
        // the first exception of an OnDestroy.
        static object Destroy(object gameObject)
        {
            try
            {
                ((GameObject)gameObject).Destroy();
                return null;
            }
            catch (ThreadAbortException aborted)
            {
                Thread.ResetAbort();
                return aborted;
            }
            catch (Exception failure)
            {
                return failure;
            }
        }

        // Null, or a MemberCallFailure.
        static object Set(object target, object setter, object value)
        {
            try
            {
                AccessorOf((MethodInfo)setter).Set(target, value);
                return null;
            }
            catch (ThreadAbortException aborted)
            {
                Thread.ResetAbort();
                return new MemberCallFailure(aborted);
            }
            catch (Exception failure)
            {
                return new MemberCallFailure(failure);
            }
        }
    }

    // What a call of MemberCalls ended with, when it failed.
    internal sealed class MemberCallFailure
    {
        internal readonly Exception Exception;

        internal MemberCallFailure(Exception exception) { Exception = exception; }
    }
}
