namespace Pelko
{
    /// <summary>
    /// A button of the mouse, for the <see cref="Input"/> methods that take
    /// one; its value is the number their integer overloads take.
    /// </summary>
    public enum MouseButton
    {
        /// <summary>The left (primary) button, 0.</summary>
        Left = 0,
        /// <summary>The right (secondary) button, 1.</summary>
        Right = 1,
        /// <summary>The middle button, or a pressed wheel, 2.</summary>
        Middle = 2,
    }
}
