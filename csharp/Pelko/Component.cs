namespace Pelko
{
    /// <summary>
    /// Game logic attached to a <see cref="Pelko.GameObject"/>: derive from it
    /// and override the methods that the engine calls.
    /// </summary>
    /// <remarks>
    /// Attach one with <see cref="GameObject.AddComponent{T}"/> or
    /// <see cref="GameObject.AddComponent(string)"/>; a component class needs
    /// a public parameterless constructor. The engine calls
    /// <see cref="OnAttached"/> as it is attached, <see cref="Start"/> once
    /// before its first <see cref="Update"/>, <see cref="Update"/> every frame
    /// (a game object's components in the order they were attached) and
    /// <see cref="OnDestroy"/> when its game object is destroyed. All of them
    /// run on the game's main thread. An exception that escapes one to the
    /// engine is written to standard error and shown in pelko's "ERROR"
    /// window, and the game pauses until that window is closed.
    /// </remarks>
    public abstract partial class Component
    {
        /// <summary>
        /// The game object this component belongs to; set before
        /// <see cref="OnAttached"/> runs, null for a component made with
        /// <c>new</c> and never attached.
        /// </summary>
        public GameObject GameObject { get; internal set; }

        // Whether Start has run.
        internal bool Started;

        /// <summary>
        /// Called as the component is attached, before
        /// <see cref="GameObject.AddComponent{T}"/> returns. The component is
        /// in <see cref="GameObject.Components"/> already: if this destroys
        /// the game object, the component gets its <see cref="OnDestroy"/>
        /// like the others. If it throws, the component is taken off again
        /// (unless its game object was destroyed meanwhile) and the exception
        /// comes out of <c>AddComponent</c>. The game's entry builds its scene
        /// here (at start-up, before the window opens). Does nothing unless
        /// overridden.
        /// </summary>
        public virtual void OnAttached()
        {
        }

        /// <summary>
        /// Called once, right before the component's first
        /// <see cref="Update"/>. A component attached during an update pass
        /// starts in the next one. Does nothing unless overridden.
        /// </summary>
        public virtual void Start()
        {
        }

        /// <summary>
        /// Called once per frame in which the game is updated (not while it is
        /// paused), until the game object is destroyed. Does nothing unless
        /// overridden.
        /// </summary>
        /// <param name="deltaSeconds">Seconds since the previous updated
        /// frame, as <see cref="Time.DeltaSeconds"/> gives them.</param>
        public virtual void Update(double deltaSeconds)
        {
        }

        /// <summary>
        /// Called after a hot reload on every component it carried over, once
        /// all of them are back on their game objects with their fields
        /// restored, before the first frame of the new code. Static fields
        /// start afresh with the new code: rebuild here what the game keeps in
        /// them. <see cref="OnAttached"/> and <see cref="Start"/> do not run
        /// again for a carried-over component. An exception that escapes it is
        /// shown in "ERROR" as one from <see cref="Update"/> is; the other
        /// components still get theirs. Does nothing unless overridden.
        /// </summary>
        public virtual void OnReload()
        {
        }

        // The engine's own components' part of a reload, before any OnReload:
        // what they keep in the new code's statics is made again.
        internal virtual void CarriedOver()
        {
        }

        /// <summary>
        /// Called when the game object is destroyed, once for each of its
        /// components, also when an earlier component's
        /// <see cref="OnDestroy"/> throws. The game object's
        /// <see cref="Pelko.GameObject.Transform"/> can still be read and
        /// written here. Does nothing unless overridden.
        /// </summary>
        public virtual void OnDestroy()
        {
        }
    }
}
