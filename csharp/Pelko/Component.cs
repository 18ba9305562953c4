namespace Pelko
{
    // Game logic attached to a game object. A component needs a public
    // parameterless constructor; the engine attaches it by its full class
    // name, calls OnAttached once and then Update every frame, in the order
    // the components of a game object were attached.
    public abstract class Component
    {
        // The game object this component belongs to; set before OnAttached.
        public GameObject GameObject { get; internal set; }

        protected internal virtual void OnAttached()
        {
        }

        // `deltaSeconds`: the time since the previous frame.
        protected internal virtual void Update(double deltaSeconds)
        {
        }
    }
}
