namespace Pelko
{
    /// <summary>How a <see cref="Rigidbody2D"/> moves.</summary>
    public enum BodyType
    {
        /// <summary>Moved by the physics: gravity, forces, impulses and
        /// collisions. The default.</summary>
        Dynamic = 0,
        /// <summary>Moved by its <see cref="Rigidbody2D.Velocity"/> alone:
        /// neither gravity nor collisions move it, but it pushes dynamic
        /// bodies aside. For moving platforms and paddles.</summary>
        Kinematic = 1,
        /// <summary>Does not move, except where game code puts it.</summary>
        Static = 2,
    }
}
