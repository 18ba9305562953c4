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
    public sealed partial class GameObject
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
            ListForPass();
        }

        // Unique for the whole run; ids are never reused.
        public ulong Id { get; }

        // The engine's pool slot of this object. Once the object is destroyed
        // the slot goes to a later one.
        internal uint Index { get; }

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
        //
        // Called from an OnDestroy, it takes effect at once as well, but the
        // object's own OnDestroy calls wait until those already running have
        // returned: objects destroyed that way have theirs in the order they
        // were destroyed, after the object whose OnDestroy destroyed them,
        // so that a chain of any length runs one object after another, and
        // the first exception of the whole chain comes back here.
        public void Destroy()
        {
            ThrowIfDestroyed();
            destroyed = true;
            UnlistFromPass();
            if (destroying)
            {
                destroyQueue.Enqueue(this);
                return;
            }
            destroying = true;
            Exception first = null;
            try
            {
                GameObject next = this;
                while (true)
                {
                    Exception failure = next.RunOnDestroy();
                    if (first == null)
                        first = failure;
                    if (destroyQueue.Count == 0)
                        break;
                    next = destroyQueue.Dequeue();
                }
            }
            finally
            {
                destroying = false;
                // Left over only when the chain was cut short (a thread
                // abort): those objects leave the game all the same.
                while (destroyQueue.Count > 0)
                {
                    GameObject left = destroyQueue.Dequeue();
                    Native.DestroyGameObject(left.Index, left.Id);
                }
            }
            if (first != null)
                ExceptionDispatchInfo.Capture(first).Throw();
        }

        // True while a Destroy runs OnDestroy calls; the objects destroyed
        // from them wait in the queue for theirs.
        static bool destroying;
        static readonly Queue<GameObject> destroyQueue = new Queue<GameObject>();

        // Every component's OnDestroy, then the engine's part; the first
        // exception, if any.
        Exception RunOnDestroy()
        {
            Exception first = null;
            bool left;
            try
            {
                foreach (Component component in components)
                {
                    try
                    {
                        component.OnDestroy();
                    }
                    // An abort goes on up with its own stack, to be reported
                    // and reset where the engine called in.
                    catch (Exception exception) when (!(exception is ThreadAbortException))
                    {
                        if (first == null)
                            first = exception;
                    }
                }
            }
            finally
            {
                // Aborted or not, the object leaves the game.
                left = Native.DestroyGameObject(Index, Id);
            }
            if (!left)
                return DestroyedException();
            return first;
        }

        // The engine's update of this object, once per frame: Start of each
        // component that has not started, then Update, in the order they
        // were attached, until the object is destroyed. Called by the pass,
        // it is the whole pass, this object being only its entry: the loop
        // over the game objects runs here, so that a failure's stack ends
        // here whichever way the engine called it. Never inlined, for the
        // same reason.
        [MethodImpl(MethodImplOptions.NoInlining)]
        internal unsafe void InvokeUpdate(double deltaSeconds)
        {
            bool asPass = passCall;
            passCall = false;
            try
            {
                GameObject gameObject = this;
                int slot = -1;
                while (true)
                {
                    if (asPass)
                    {
                        // The next game object that the pass updates. The
                        // list is read as it is now, grown or not: Destroy
                        // takes an object off it at once. The engine empties
                        // a slot without Destroy only at its end, and in
                        // tests; a slot taken again is listed again by its
                        // new object, so a free slot is all there is to see.
                        gameObject = null;
                        while (++slot < listedEnd)
                        {
                            ulong* used = passUsedSlots;
                            if ((used[slot >> 6] & (1UL << (slot & 63))) == 0)
                            {
                                if (bySlot[slot] != null)
                                    bySlot[slot].UnlistFromPass();
                                continue;
                            }
                            Component[] soles = soleBySlot;
                            Component sole = soles[slot];
                            if (sole != null)
                            {
                                // A run of them. The loop takes the next
                                // slot of the run itself and leaves at the
                                // first one that needs more, or when game
                                // code made the lists grow (they are then
                                // read again). Objects past `end` are newer
                                // than the pass.
                                int end = listedEnd;
                                do
                                {
                                    sole.Update(deltaSeconds);
                                    if (++slot >= end || soles != soleBySlot)
                                        break;
                                    sole = soles[slot];
                                } while (sole != null && (used[slot >> 6] & (1UL << (slot & 63))) != 0);
                                // The slot where it left is looked at again.
                                slot--;
                                continue;
                            }
                            GameObject listed = bySlot[slot];
                            if (listed == null || listed.pendingCalls == 0 || listed.Id >= passFirstNewId ||
                                listed.destroyed)
                                continue;
                            gameObject = listed;
                            break;
                        }
                        if (gameObject == null)
                            return;
                    }

                    Component only = gameObject.firstCallable;
                    if (gameObject.callableCount == 1 && only.Started && !gameObject.destroyed)
                    {
                        // Most game objects: one started component with
                        // something to run, and any others with nothing.
                        only.Update(deltaSeconds);
                    }
                    else
                    {
                        // A component attached during this update starts with
                        // the next one.
                        int count = gameObject.components.Count;
                        for (int i = 0; i < count && !gameObject.destroyed; i++)
                        {
                            Component component = gameObject.components[i];
                            if (!component.Started)
                            {
                                component.Started = true;
                                if (ComponentOverrides.Of(component.GetType()).Start)
                                    gameObject.pendingCalls--;
                                component.Start();
                                if (gameObject.destroyed)
                                    break;
                            }
                            component.Update(deltaSeconds);
                        }
                    }

                    if (!asPass)
                        return;
                    // Only the pass makes a sole entry, and only for the
                    // objects it updates, all of them made before it began;
                    // not for a component that has nothing left to run once
                    // it started.
                    if (gameObject.callableCount == 1 && gameObject.pendingCalls > 0 &&
                        gameObject.firstCallable.Started && !gameObject.destroyed)
                        soleBySlot[slot] = gameObject.firstCallable;
                }
            }
            catch (ThreadAbortException) when (!asPass)
            {
                EndAbort();
                throw;
            }
            catch (Exception failure) when (asPass)
            {
                // The pass ends with it, and the engine raises it; an abort,
                // the watchdog's or game code's own, once it is reset.
                if (failure is ThreadAbortException)
                    EndAbort();
                passFailure = failure;
            }
        }

        // The engine's way of attaching a component by name: false where
        // AddComponent(className) raises ArgumentException, and for a
        // destroyed object. Exceptions thrown by the component's own
        // constructor or OnAttached propagate.
        internal bool TryCreateComponent_internal(string className)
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
            throw DestroyedException();
        }

        ObjectDisposedException DestroyedException()
        {
            return new ObjectDisposedException("GameObject " + Id, "The game object has been destroyed.");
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

        // The component is attached before its OnAttached runs, so that an
        // OnAttached that destroys the object gives the component its
        // OnDestroy too. One whose OnAttached throws is taken off again, unless
        // the object was destroyed meanwhile and has had its OnDestroy.
        void Attach(Component component)
        {
            component.GameObject = this;
            components.Add(component);
            bool attached = false;
            try
            {
                component.OnAttached();
                attached = true;
            }
            finally
            {
                if (!attached && !destroyed)
                    components.Remove(component);
            }
            CountCalls(component);
        }
    }
}
