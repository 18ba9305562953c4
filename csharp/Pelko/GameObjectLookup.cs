using System;
using System.Collections.Generic;
using System.Runtime.ExceptionServices;
using System.Threading;

namespace Pelko
{
    // Names, and the lookups over every live game object. They walk the
    // update pass's list of objects by slot, so they see what the pass sees.
    public sealed partial class GameObject
    {
        // The names of the live game objects by slot, null for "": kept
        // beside the objects rather than in them, whose size the update pass
        // pays for. Grown with the highest named slot, never shrunk.
        static string[] nameBySlot = new string[0];

        string name
        {
            get
            {
                int slot = (int)Index;
                return slot < nameBySlot.Length ? nameBySlot[slot] ?? "" : "";
            }
        }

        // The slot's name goes with its object.
        void ForgetName()
        {
            if ((int)Index < nameBySlot.Length)
                nameBySlot[(int)Index] = null;
        }

        /// <summary>
        /// The game object's name, "" at first, for <see cref="Find"/> and for
        /// pelko's "Scene" window, which lists it. Names need not be unique.
        /// Still there while its components' <see cref="Component.OnDestroy"/>
        /// run; "" once the object is gone.
        /// </summary>
        /// <exception cref="ArgumentNullException">Set to null.</exception>
        /// <exception cref="ArgumentException">Set to a text that holds a NUL
        /// character.</exception>
        /// <exception cref="ObjectDisposedException">Set once the game object
        /// has been destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public string Name
        {
            get { return transform.IsStale ? "" : name; }
            set
            {
                if (value == null)
                    throw new ArgumentNullException(nameof(value));
                if (value.IndexOf('\0') >= 0)
                    throw new ArgumentException("a game object's name can't hold a NUL character", nameof(value));
                ThrowIfDestroyed();
                if (!Native.SetObjectName(Index, Id, value))
                    ThrowDestroyed();
                int slot = (int)Index;
                if (slot >= nameBySlot.Length)
                    Array.Resize(ref nameBySlot, Math.Max(64, Math.Max(slot + 1, nameBySlot.Length * 2)));
                nameBySlot[slot] = value.Length == 0 ? null : value;
            }
        }

        // A reload's carried object: the engine kept the name with the slot,
        // the new code's mirror of it is filled in.
        internal void CarryName(string name)
        {
            if (name.Length == 0)
                return;
            int slot = (int)Index;
            if (slot >= nameBySlot.Length)
                Array.Resize(ref nameBySlot, Math.Max(64, Math.Max(slot + 1, nameBySlot.Length * 2)));
            nameBySlot[slot] = name;
        }

        /// <summary>
        /// The first live game object, in the order of the engine's slots, whose
        /// <see cref="Name"/> is <paramref name="name"/>, compared character by
        /// character.
        /// </summary>
        /// <param name="name">The name to look for.</param>
        /// <returns>The game object, or null when no live one has that
        /// name.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static GameObject Find(string name)
        {
            if (name == null)
                throw new ArgumentNullException(nameof(name));
            EngineThread.Require();
            for (int slot = 0; slot < listedEnd; slot++)
            {
                GameObject listed = bySlot[slot];
                if (listed != null && !listed.destroyed && string.Equals(listed.name, name, StringComparison.Ordinal))
                    return listed;
            }
            return null;
        }

        /// <summary>
        /// Every component of class <typeparamref name="T"/> (or derived from
        /// it) on a live game object: game objects in the order of the engine's
        /// slots, each one's components in the order they were attached.
        /// </summary>
        /// <typeparam name="T">The component class to look for.</typeparam>
        /// <returns>A new read-only list, which doesn't change
        /// afterwards; empty when there are none.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static IReadOnlyList<T> FindAll<T>() where T : Component
        {
            EngineThread.Require();
            List<T> found = new List<T>();
            for (int slot = 0; slot < listedEnd; slot++)
            {
                GameObject listed = bySlot[slot];
                if (listed == null || listed.destroyed)
                    continue;
                foreach (Component component in listed.components)
                {
                    T match = component as T;
                    if (match != null)
                        found.Add(match);
                }
            }
            return found.AsReadOnly();
        }

        /// <summary>
        /// Destroys every live game object, as <see cref="Destroy"/> does each,
        /// in the order of the engine's slots (children before their parents).
        /// Every object gets its <see cref="Component.OnDestroy"/> calls even
        /// when an earlier one throws. Objects that an
        /// <see cref="Component.OnDestroy"/> makes meanwhile may stay.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        /// <exception cref="Exception">The first exception that an
        /// <see cref="Component.OnDestroy"/> threw, rethrown with its own stack
        /// once every object has been destroyed.</exception>
        public static void DestroyAll()
        {
            EngineThread.Require();
            Exception first = null;
            for (int slot = 0; slot < listedEnd; slot++)
            {
                GameObject listed = bySlot[slot];
                if (listed == null || listed.IsDestroyed)
                    continue;
                try
                {
                    listed.Destroy();
                }
                catch (Exception failure) when (!(failure is ThreadAbortException))
                {
                    if (first == null)
                        first = failure;
                }
            }
            if (first != null)
                ExceptionDispatchInfo.Capture(first).Throw();
        }
    }
}
