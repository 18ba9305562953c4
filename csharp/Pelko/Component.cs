namespace Pelko
{
    // Game logic attached to a game object. A component needs a public
    // parameterless constructor. The engine calls OnAttached when it is
    // attached, Start once before its first Update, Update every frame (in
    // the order the components of a game object were attached), and
    // OnDestroy when its game object is destroyed.
    public abstract class Component
    {
        // The game object this component belongs to; set before OnAttached.
        public GameObject GameObject { get; internal set; }

        // Whether Start has run.
        internal bool Started;

        public virtual void OnAttached()
        {
        }

        public virtual void Start()
        {
        }

        // `deltaSeconds`: the time since the previous frame.
        public virtual void Update(double deltaSeconds)
        {
        }

        // The game object's Transform can still be read and written here.
        public virtual void OnDestroy()
        {
        }
    }
}
