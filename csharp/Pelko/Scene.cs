using System;

namespace Pelko
{
    /// <summary>
    /// The game's scene as a whole: every live game object.
    /// </summary>
    public static class Scene
    {
        /// <summary>
        /// Starts the game afresh without restarting pelko: before the next
        /// frame every game object is destroyed, each with its components'
        /// <see cref="Component.OnDestroy"/> (children first), the
        /// <see cref="Camera"/> follows the window again, <see cref="Time.Scale"/>
        /// is 1, and the game's entry is attached to a new first game object
        /// as at start-up. The window, <see cref="Time.TotalSeconds"/> and the
        /// game's own static fields stay as they are. The frame in progress
        /// goes on as usual; asking twice restarts once.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void Reload() { Native.RequestSceneRestart(); }
    }
}
