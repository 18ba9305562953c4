using System;
using System.Collections.Generic;
using System.Threading;

namespace Pelko
{
    // The physics' calls into game code, each one call from the engine: the
    // FixedUpdate pass before each step, and the contact callbacks after it.
    // A game without components that override them is never called.
    public sealed partial class GameObject
    {
        // The components that override FixedUpdate, in the order they were
        // attached; a destroyed object's leave after the pass that sees them.
        static readonly List<Component> fixedUpdaters = new List<Component>();

        // How many of this object's components override a contact callback:
        // the dispatch passes over objects without any.
        int contactListeners;

        void CountPhysicsCalls(Component component)
        {
            ComponentOverrides overrides = ComponentOverrides.Of(component.GetType());
            if (overrides.FixedUpdate)
            {
                if (fixedUpdaters.Count == 0)
                    Native.SetWantsFixedUpdate(true);
                fixedUpdaters.Add(component);
            }
            if (overrides.Contacts)
                contactListeners++;
        }

        // Every FixedUpdate, each component's Start first if it has not run.
        // Components attached during the pass wait for the next. Returns the
        // exception that ended the pass early, or null.
        static object InvokeFixedUpdatePass()
        {
            bool sawDestroyed = false;
            try
            {
                int count = fixedUpdaters.Count;
                for (int i = 0; i < count; i++)
                {
                    Component component = fixedUpdaters[i];
                    GameObject gameObject = component.GameObject;
                    if (gameObject.IsDestroyed)
                    {
                        sawDestroyed = true;
                        continue;
                    }
                    if (!component.Started)
                    {
                        component.Started = true;
                        if (ComponentOverrides.Of(component.GetType()).Start)
                            gameObject.pendingCalls--;
                        component.Start();
                        if (gameObject.IsDestroyed)
                            continue;
                    }
                    component.FixedUpdate();
                }
            }
            catch (Exception failure)
            {
                if (failure is ThreadAbortException)
                    EndAbort();
                return failure;
            }
            finally
            {
                if (sawDestroyed)
                    DropDestroyedFixedUpdaters();
            }
            return null;
        }

        static void DropDestroyedFixedUpdaters()
        {
            fixedUpdaters.RemoveAll(component => component.GameObject.IsDestroyed);
            if (fixedUpdaters.Count == 0)
                Native.SetWantsFixedUpdate(false);
        }

        // The contacts that began and ended since the last dispatch, in the
        // order they did, each to both sides: OnCollisionEnter2D and the
        // others of every component of each live game object with a callback.
        // Callbacks may destroy objects, whose ending contacts join the queue
        // and are dispatched in the same call. Returns the exception that
        // ended the dispatch early (the contacts after it are dropped), or
        // null.
        static unsafe object InvokeContactDispatch()
        {
            ContactQueue* queue = (ContactQueue*)Native.GetContactQueue();
            if (queue == null)
                return null;
            try
            {
                DispatchQueue(queue);
            }
            catch (Exception failure)
            {
                if (failure is ThreadAbortException)
                    EndAbort();
                return failure;
            }
            finally
            {
                Native.ContactsDispatched();
            }
            return null;
        }

        // Outside the try of InvokeContactDispatch, whose locals the runtime
        // keeps in memory rather than in registers.
        static unsafe void DispatchQueue(ContactQueue* queue)
        {
            // The queue is read anew after each callback: it may grow.
            for (int i = 0; i < queue->Count; i++)
            {
                ContactEvent contact = queue->Events[i];
                Collider2D a = Collider2D.Find(contact.ColliderA);
                Collider2D b = Collider2D.Find(contact.ColliderB);
                if (a == null || b == null)
                    continue;
                Deliver(a, b, ref contact, false);
                Deliver(b, a, ref contact, true);
            }
        }

        // The contact to the components of `own`'s game object. The engine's
        // normal points from A to B and its relative velocity is B's less A's;
        // the receiver sees both from its side.
        static void Deliver(Collider2D own, Collider2D other, ref ContactEvent contact, bool ownIsB)
        {
            GameObject gameObject = own.GameObject;
            if (gameObject.contactListeners == 0 || gameObject.IsDestroyed)
                return;
            List<Component> components = gameObject.components;
            int count = components.Count;
            // From here on only a callback's Destroy can end the object,
            // which sets `destroyed`: the field alone is looked at.
            switch (contact.Kind)
            {
                case 0:
                case 1:
                    Vector2 normal = ownIsB ? contact.Normal : -contact.Normal;
                    Vector2 relative = ownIsB ? contact.RelativeVelocity : -contact.RelativeVelocity;
                    Collision2D collision = new Collision2D(other, own, contact.Point, normal, relative);
                    for (int i = 0; i < count && !gameObject.destroyed; i++)
                    {
                        if (contact.Kind == 0)
                            components[i].OnCollisionEnter2D(collision);
                        else
                            components[i].OnCollisionExit2D(collision);
                    }
                    break;
                case 2:
                    for (int i = 0; i < count && !gameObject.destroyed; i++)
                        components[i].OnTriggerEnter2D(other);
                    break;
                case 3:
                    for (int i = 0; i < count && !gameObject.destroyed; i++)
                        components[i].OnTriggerExit2D(other);
                    break;
            }
        }
    }
}
