namespace Pelko
{
    // Where a text lies about its game object's position.
    public enum TextAlignment
    {
        // Begins at the position.
        Left = 0,
        // Its middle is at the position.
        Center = 1,
        // Ends at the position.
        Right = 2,
    }
}
