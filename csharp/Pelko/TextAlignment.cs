namespace Pelko
{
    /// <summary>
    /// Where a <see cref="TextRenderer"/>'s text lies about its game object's
    /// <see cref="Transform.Position"/>, which is halfway down its line.
    /// </summary>
    public enum TextAlignment
    {
        /// <summary>The text begins at the position.</summary>
        Left = 0,
        /// <summary>The text's middle is at the position.</summary>
        Center = 1,
        /// <summary>The text ends at the position.</summary>
        Right = 2,
    }
}
