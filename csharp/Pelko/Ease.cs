namespace Pelko
{
    /// <summary>
    /// How a <see cref="Tween"/> moves from its start to its end: the share
    /// of the way done at each share of its time, from 0 at the start to 1
    /// at the end. <see cref="Tween.Evaluate"/> gives the share itself.
    /// </summary>
    public enum Ease
    {
        /// <summary>At one speed from start to end; the default.</summary>
        Linear,
        /// <summary>Starts slowly and speeds up (t²).</summary>
        InQuad,
        /// <summary>Starts fast and slows down to a stop (1 − (1 − t)²).</summary>
        OutQuad,
        /// <summary>Speeds up over the first half and slows down over the
        /// second.</summary>
        InOutQuad,
        /// <summary>Goes a little past the end (by up to a tenth of the way)
        /// and comes back to it, as a thing thrown into place.</summary>
        OutBack,
        /// <summary>Reaches the end and bounces back from it three times,
        /// lower each time, as a dropped ball.</summary>
        OutBounce,
    }
}
