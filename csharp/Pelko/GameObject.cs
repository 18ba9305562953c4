using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.ExceptionServices;
using System.Threading;

namespace Pelko
{
    // A thing in the game: a Transform and the components that give it its
    // behaviour. The engine holds every game object in a slot of its own and
    // updates them all once per frame; GameObject.Create makes one, Destroy
    // takes it out of the game.
    public sealed class GameObject
    {
        readonly List<Component> components = new List<Component>();
        readonly Transform transform;
        // Set when Destroy begins.
        bool destroyed;

        // Before the engine's first game object, so before any game code.
        static GameObject() { UnobservedTasks.Watch(); }

        // Run by the engine only, once it has given the object its slot.
        GameObject(ulong id, uint index)
        {
            Id = id;
            Index = index;
            IntPtr slotId;
            IntPtr native = Native.BindSlot(this, index, id, out slotId);
            if (native == IntPtr.Zero)
                throw new InvalidOperationException("Game objects are made with GameObject.Create().");
            transform = new Transform(this, native, slotId);
        }

        // Unique for the whole run; ids are never reused.
        public ulong Id { get; }

        // The engine's pool slot of this object. Once the object is destroyed
        // the slot goes to a later one.
        public uint Index { get; }

        // In the order they were attached, which is the order they update in.
        public IReadOnlyList<Component> Components => components;

        public Transform Transform
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                // Still there while OnDestroy runs.
                if (transform.IsStale)
                    ThrowDestroyed();
                return transform;
            }
        }

        // True from the moment Destroy is called.
        public bool IsDestroyed => destroyed || transform.IsStale;

        // A new game object, first updated in the update pass after this one.
        // InvalidOperationException when the engine has no room for it.
        public static GameObject Create()
        {
            string failure;
            GameObject created = Native.CreateGameObject(out failure);
            if (created == null)
                throw new InvalidOperationException(failure);
            return created;
        }

        public T GetComponent<T>() where T : Component
        {
            foreach (Component component in components)
            {
                if (component is T found)
                    return found;
            }
            return null;
        }

        // Attaches a new T: its OnAttached runs before this returns.
        public T AddComponent<T>() where T : Component, new()
        {
            ThrowIfDestroyed();
            T component = ComponentClasses.Create<T>();
            Attach(component);
            return component;
        }

        // Attaches a new instance of the component class `className`, a full
        // name such as "Pelko.ExampleComponent" from any loaded assembly.
        // ArgumentException when there is no such class, or when it is not a
        // concrete Component with a public parameterless constructor.
        public Component AddComponent(string className)
        {
            ThrowIfDestroyed();
            if (className == null)
                throw new ArgumentNullException(nameof(className));
            string whyNot;
            Component component = AttachByName(className, out whyNot);
            if (component == null)
                throw new ArgumentException(whyNot, nameof(className));
            return component;
        }

        // Takes the object out of the game: from this call on it gets no
        // further Update, its components get OnDestroy (each one, even when
        // an earlier one throws; the first exception is rethrown at the end),
        // and the engine frees its slot at the end of the update pass. Any
        // later use of the object raises ObjectDisposedException.
        public void Destroy()
        {
            ThrowIfDestroyed();
            destroyed = true;
            Exception first = null;
            foreach (Component component in components)
            {
                try
                {
                    component.OnDestroy();
                }
                catch (Exception exception)
                {
                    if (first == null)
                        first = exception;
                }
            }
            if (!Native.DestroyGameObject(Index, Id))
                ThrowDestroyed();
            if (first != null)
                ExceptionDispatchInfo.Capture(first).Throw();
        }

        // The engine's update of this object, once per frame.
        public void InvokeUpdate(double deltaSeconds)
        {
            try
            {
                // A component attached during this pass starts with the next one.
                int count = components.Count;
                for (int i = 0; i < count && !destroyed; i++)
                {
                    Component component = components[i];
                    if (!component.Started)
                    {
                        component.Started = true;
                        component.Start();
                        if (destroyed)
                            break;
                    }
                    component.Update(deltaSeconds);
                }
            }
            catch (ThreadAbortException)
            {
                EndAbort();
                throw;
            }
        }

        // The engine's way of attaching a component by name: false where
        // AddComponent(className) raises ArgumentException, and for a
        // destroyed object. Exceptions thrown by the component's own
        // constructor or OnAttached propagate.
        public bool TryCreateComponent_internal(string className)
        {
            if (IsDestroyed)
                return false;
            try
            {
                string whyNot;
                return AttachByName(className, out whyNot) != null;
            }
            catch (ThreadAbortException)
            {
                EndAbort();
                throw;
            }
        }

        // An abort of the engine's thread (the engine's watchdog, or game
        // code aborting it) ends the call it hit, which reports it as it
        // reports any exception; then the thread goes on. Left requested, the
        // abort would end the engine's thread as soon as the exception left
        // the call.
        static void EndAbort() { Thread.ResetAbort(); }

        internal void ThrowDestroyed()
        {
            throw new ObjectDisposedException("GameObject " + Id, "The game object has been destroyed.");
        }

        void ThrowIfDestroyed()
        {
            if (IsDestroyed)
                ThrowDestroyed();
        }

        // A new instance of the component class `className`, attached; null,
        // with the reason in `whyNot`, when the class can't be one.
        Component AttachByName(string className, out string whyNot)
        {
            ConstructorInfo constructor = ComponentClasses.FindConstructor(className, out whyNot);
            if (constructor == null)
                return null;
            Component component = ComponentClasses.Create(constructor);
            Attach(component);
            return component;
        }

        void Attach(Component component)
        {
            component.GameObject = this;
            component.OnAttached();
            components.Add(component);
        }
    }
}
