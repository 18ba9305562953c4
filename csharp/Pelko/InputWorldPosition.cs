using System;

namespace Pelko
{
    public static partial class Input
    {
        /// <summary>
        /// The world point under the pointer: <see cref="MousePosition"/>
        /// through the <see cref="Camera"/>, as
        /// <see cref="Camera.ScreenToWorld"/> gives it. While the camera follows
        /// the window it equals <see cref="MousePosition"/>.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 MouseWorldPosition => Camera.ScreenToWorld(MousePosition);
    }
}
