using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.ExceptionServices;
using System.Threading;

namespace Pelko
{
    /// <summary>
    /// A thing in the game: a <see cref="Pelko.Transform"/> and the
    /// <see cref="Component"/>s that give it its behaviour.
    /// </summary>
    /// <remarks>
    /// The engine holds every game object and updates them all once per frame;
    /// <see cref="Create"/> makes one, <see cref="Destroy"/> takes it out of
    /// the game. Like all of the game API but <see cref="Log"/>, it belongs to
    /// the game's main thread, which runs the components' methods: called on
    /// another thread, its members that reach the engine throw
    /// <see cref="InvalidOperationException"/> before they read or change
    /// anything.
    /// </remarks>
    public sealed partial class GameObject
    {
        readonly List<Component> components = new List<Component>();
        readonly Transform transform;
        // Set when Destroy begins.
        bool destroyed;

        // Before the engine's first game object, so before any game code.
        static GameObject()
        {
            UnobservedTasks.Watch();
            GameThreadContext.Install();
        }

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
            ForgetName();
        }

        /// <summary>
        /// The game object's number, unique for the whole run: the first game
        /// object made gets 0, each later one the next number, and a destroyed
        /// object's id is never given again. An object made later has a
        /// higher id.
        /// </summary>
        public ulong Id { get; }

        // The engine's pool slot of this object. Once the object is destroyed
        // the slot goes to a later one.
        internal uint Index { get; }

        /// <summary>
        /// The components attached, in the order they were attached, which is
        /// the order they update in. A live view: it changes as components are
        /// attached.
        /// </summary>
        public IReadOnlyList<Component> Components => components;

        /// <summary>
        /// Where the game object is and how it is drawn: its position,
        /// rotation, scale and draw order. Still there while the components'
        /// <see cref="Component.OnDestroy"/> run.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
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

        /// <summary>
        /// True from the moment <see cref="Destroy"/> is called. From then on
        /// the object's <see cref="GameObject.Transform"/>, <see cref="AddComponent{T}"/>,
        /// <see cref="Destroy"/> and its renderers' properties throw
        /// <see cref="ObjectDisposedException"/>; <see cref="Id"/>,
        /// <see cref="Components"/> and <see cref="GetComponent{T}"/> still
        /// answer.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool IsDestroyed => destroyed || transform.IsStale;

        /// <summary>
        /// Makes a new game object, with no components and a
        /// <see cref="Pelko.Transform"/> at the world's origin (position 0, 0,
        /// the window's top left corner while the <see cref="Camera"/> follows
        /// the window), without a parent, unturned, at scale 1 and
        /// <see cref="Pelko.Transform.ZOrder"/> 0. Made during an update pass,
        /// it is first updated in the next one.
        /// </summary>
        /// <returns>The new game object, with the next <see cref="Id"/>.</returns>
        /// <exception cref="InvalidOperationException">The engine holds as
        /// many game objects as it can (65,536), no engine is running, or it
        /// is called on a thread other than the game's main thread.</exception>
        public static GameObject Create()
        {
            string failure;
            GameObject created = Native.CreateGameObject(out failure);
            if (created == null)
                throw new InvalidOperationException(failure);
            return created;
        }

        /// <summary>
        /// The first of the game object's components, in the order they were
        /// attached, that is a <typeparamref name="T"/> (or derives from one).
        /// </summary>
        /// <typeparam name="T">The component class to look for.</typeparam>
        /// <returns>The component, or null when the game object has none of
        /// that class.</returns>
        public T GetComponent<T>() where T : Component
        {
            foreach (Component component in components)
            {
                if (component is T found)
                    return found;
            }
            return null;
        }

        /// <summary>
        /// Attaches a new <typeparamref name="T"/> to the game object. Its
        /// <see cref="Component.OnAttached"/> runs before this returns, its
        /// <see cref="Component.Start"/> and first
        /// <see cref="Component.Update"/> in the next update pass.
        /// </summary>
        /// <typeparam name="T">The component class.</typeparam>
        /// <returns>The component attached.</returns>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException"><typeparamref name="T"/>
        /// is <see cref="SpriteRenderer"/> or <see cref="TextRenderer"/> and
        /// the game object has one already; or called on a thread other than
        /// the game's main thread.</exception>
        /// <remarks>An exception from the component's constructor or its
        /// <see cref="Component.OnAttached"/> comes out of this call as it was
        /// thrown, and the component is not attached.</remarks>
        public T AddComponent<T>() where T : Component, new()
        {
            ThrowIfDestroyed();
            T component = ComponentClasses.Create<T>();
            Attach(component);
            return component;
        }

        /// <summary>
        /// Attaches a new component of the class named, as
        /// <see cref="AddComponent{T}"/> does: for a class that the code
        /// knows only by name.
        /// </summary>
        /// <param name="className">The class's full name, namespace included,
        /// such as "Turtles.Wanderer" (a nested class as "Outer+Inner"), from
        /// the game's code or any other loaded assembly.</param>
        /// <returns>The component attached.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="className"/>
        /// is null.</exception>
        /// <exception cref="ArgumentException">There is no such class, or it is
        /// not a concrete (non-abstract, non-generic) <see cref="Component"/>
        /// with a public parameterless constructor; the message says
        /// which.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">As for
        /// <see cref="AddComponent{T}"/>.</exception>
        /// <remarks>An exception from the component's constructor or its
        /// <see cref="Component.OnAttached"/> comes out of this call as it was
        /// thrown, and the component is not attached.</remarks>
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

        /// <summary>
        /// Takes the game object out of the game. From this call on it gets
        /// no further <see cref="Component.Update"/>, not even later in the
        /// same frame, and <see cref="IsDestroyed"/> is true; each of its
        /// components gets <see cref="Component.OnDestroy"/> before this
        /// returns, even when an earlier one throws. Then the object is gone:
        /// see <see cref="IsDestroyed"/> for what it still answers.
        /// </summary>
        /// <remarks>
        /// <para>The object's children (those whose
        /// <see cref="Pelko.Transform.Parent"/> is its transform), and theirs,
        /// are destroyed with it, each with its
        /// <see cref="Component.OnDestroy"/>: every child before its parent,
        /// children in the order they were given their parent.</para>
        /// <para>Called from an <see cref="Component.OnDestroy"/>, it takes effect at
        /// once as well, but that object's own <see cref="Component.OnDestroy"/>
        /// calls wait until those already running have returned: objects
        /// destroyed that way have theirs in the order they were destroyed,
        /// after the object whose <see cref="Component.OnDestroy"/> destroyed
        /// them. So a chain of objects each destroying the next runs one
        /// object after another, however long it is, and the first exception
        /// of the whole chain comes out of the first call.</para>
        /// </remarks>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed already.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        /// <exception cref="Exception">The first exception that an
        /// <see cref="Component.OnDestroy"/> threw, rethrown with its own stack
        /// once every component has had its call.</exception>
        public void Destroy()
        {
            ThrowIfDestroyed();
            // Its children, and theirs, go with it, before it.
            if (transform.HasChildren)
                transform.MarkSubtree();
            else
                MarkForDestroy();
            if (destroying)
                return;
            destroying = true;
            Exception first = null;
            try
            {
                while (destroyQueue.Count > 0)
                {
                    Exception failure = destroyQueue.Dequeue().RunOnDestroy();
                    if (first == null)
                        first = failure;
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
                    left.transform.Unlink();
                    left.ForgetName();
                }
            }
            if (first != null)
                ExceptionDispatchInfo.Capture(first).Throw();
        }

        // Out of the game from now on: no further update, and its OnDestroy
        // calls wait in line.
        internal void MarkForDestroy()
        {
            destroyed = true;
            UnlistFromPass();
            EndCoroutines();
            destroyQueue.Enqueue(this);
        }

        // True while a Destroy runs OnDestroy calls; the objects destroyed
        // from them, and the children of a destroyed object, wait in the
        // queue for theirs.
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
                transform.Unlink();
                ForgetName();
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
                    if (gameObject.callableCount == 1 && only.Started && !gameObject.destroyed &&
                        gameObject.runningCoroutines == 0)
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
                            if (gameObject.runningCoroutines != 0 && !gameObject.destroyed)
                                component.ResumeCoroutines(deltaSeconds);
                        }
                    }

                    if (!asPass)
                        return;
                    // Only the pass makes a sole entry, and only for the
                    // objects it updates, all of them made before it began;
                    // not for a component that has nothing left to run once
                    // it started.
                    if (gameObject.callableCount == 1 && gameObject.pendingCalls > 0 &&
                        gameObject.firstCallable.Started && !gameObject.destroyed &&
                        gameObject.runningCoroutines == 0)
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
            CountPhysicsCalls(component);
        }
    }
}
