using System;

namespace Pelko
{
    /// <summary>
    /// Draws its game object as an image asset.
    /// </summary>
    /// <remarks>
    /// The sprite is drawn once per frame after every
    /// <see cref="Component.Update"/>: centred on the
    /// <see cref="Transform.Position"/>, <see cref="Size"/> times
    /// <see cref="Transform.Scale"/> (a negative scale mirrors), turned by
    /// <see cref="Transform.RotationDegrees"/> counter-clockwise about its
    /// centre. Sprites are drawn in ascending <see cref="Transform.ZOrder"/>
    /// and, for equal ZOrder, in the order of the engine's slots, which is the
    /// order the game objects were made in until a destroyed one's slot is
    /// taken again. They lie above the window's clear colour and beneath
    /// pelko's UI. A game object has at most one; attach it with
    /// <see cref="GameObject.AddComponent{T}"/>. Its properties belong to the
    /// game's main thread.
    /// </remarks>
    public sealed class SpriteRenderer : Component
    {
        /// <summary>
        /// The name of the image asset drawn, such as "bricks/red.png" from the
        /// game's <c>assets/</c> folder or pelko's embedded "tutel.png"; null,
        /// the default, draws nothing. The image is decoded once and shared by
        /// every sprite that names it; while <c>scripts/run</c> watches the
        /// game, a changed file in <c>assets/</c> shows from the next frame
        /// on. Until <see cref="Size"/> is set, the sprite takes
        /// the image's size (or its <see cref="Source"/>'s).
        /// </summary>
        /// <remarks>Before the window opens (in the entry's
        /// <see cref="Component.OnAttached"/>) only the name can be checked: an
        /// image that turns out not to decode when the window comes is reported
        /// in "ERROR" and the sprite is left without a texture.</remarks>
        /// <exception cref="ArgumentException">Set to a name that is refused or
        /// found nowhere, or (once the window is open) to an asset that won't
        /// decode as an image or that the <see cref="Source"/> set doesn't fit
        /// in; the sprite stays as it was.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public string Texture
        {
            get
            {
                string name;
                Require(Native.GetSpriteTexture(GameObject.Index, GameObject.Id, out name));
                return name;
            }
            set
            {
                string failure;
                if (!Native.SetSpriteTexture(GameObject.Index, GameObject.Id, value, out failure))
                {
                    Require(failure != null);
                    throw new ArgumentException(failure, nameof(value));
                }
            }
        }

        /// <summary>
        /// The size drawn at <see cref="Transform.Scale"/> 1, in window pixels:
        /// <see cref="Vector2.X"/> the width, <see cref="Vector2.Y"/> the
        /// height. Until one is set, the size of the image or of its
        /// <see cref="Source"/> (zero without a <see cref="Texture"/>, and
        /// while the image waits for the window to open).
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Vector2 Size
        {
            get
            {
                Vector2 size;
                Require(Native.GetSpriteSize(GameObject.Index, GameObject.Id, out size));
                return size;
            }
            set { Require(Native.SetSpriteSize(GameObject.Index, GameObject.Id, value.X, value.Y)); }
        }

        /// <summary>
        /// Whether the sprite is drawn; true at first. A hidden sprite keeps its
        /// texture, size and the rest.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool Visible
        {
            get
            {
                bool visible;
                Require(Native.GetSpriteVisible(GameObject.Index, GameObject.Id, out visible));
                return visible;
            }
            set { Require(Native.SetSpriteVisible(GameObject.Index, GameObject.Id, value)); }
        }

        /// <summary>
        /// Multiplies the image's colour and opacity, channel by channel:
        /// <see cref="Pelko.Color.White"/>, the default, draws it as it is;
        /// a white image takes any colour; with <see cref="Pelko.Color.A"/> at
        /// 128, half of what lies beneath shows through.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Color Color
        {
            get
            {
                uint rgba;
                Require(Native.GetSpriteColor(GameObject.Index, GameObject.Id, out rgba));
                return Color.FromPacked(rgba);
            }
            set { Require(Native.SetSpriteColor(GameObject.Index, GameObject.Id, value.Packed)); }
        }

        /// <summary>
        /// The part of the image drawn, for sprite sheets: a rectangle in the
        /// image's pixels, origin at its top left, rounded to whole pixels.
        /// The whole image until one is set. <see cref="Size"/>, until it is
        /// set, is the source's.
        /// </summary>
        /// <remarks>Without an image yet only the rectangle itself can be
        /// checked. A <see cref="Texture"/> set later that it doesn't fit in
        /// throws <see cref="ArgumentException"/>; before the window opens,
        /// where images wait for it, one that turns out not to fit is reported
        /// once in "ERROR" and the sprite shows nothing.</remarks>
        /// <exception cref="ArgumentOutOfRangeException">Set to a rectangle
        /// that is empty (under a pixel wide or high, once rounded), or not
        /// inside the image.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Rect Source
        {
            get
            {
                Rect source;
                Require(Native.GetSpriteSource(GameObject.Index, GameObject.Id, out source));
                return source;
            }
            set
            {
                string failure;
                if (!Native.SetSpriteSource(GameObject.Index, GameObject.Id, value.X, value.Y, value.Width,
                                            value.Height, out failure))
                {
                    Require(failure != null);
                    throw new ArgumentOutOfRangeException(nameof(value), value, failure);
                }
            }
        }

        /// <summary>
        /// Whether the sprite is placed in the screen's pixels rather than in
        /// the world: it ignores the <see cref="Camera"/> and stays where it is
        /// on the screen however the camera moves, zooms or turns, as a HUD
        /// does. Its <see cref="Transform.Position"/> is then a point of the
        /// screen (of the logical size, when the game set one). False at first.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool ScreenSpace
        {
            get
            {
                bool screenSpace;
                Require(Native.GetSpriteScreenSpace(GameObject.Index, GameObject.Id, out screenSpace));
                return screenSpace;
            }
            set { Require(Native.SetSpriteScreenSpace(GameObject.Index, GameObject.Id, value)); }
        }

        /// <summary>
        /// Gives the game object its sprite: no texture yet, visible, white.
        /// The engine calls it as the component is attached.
        /// </summary>
        /// <exception cref="InvalidOperationException">The game object has a
        /// sprite already, or called on a thread other than the game's main
        /// thread.</exception>
        public override void OnAttached()
        {
            string failure;
            if (!Native.AddSprite(GameObject.Index, GameObject.Id, out failure))
            {
                Require(failure != null);
                throw new InvalidOperationException(failure);
            }
        }

        // A native call that found no live game object in the slot: it has
        // been destroyed.
        void Require(bool gameObjectLive)
        {
            if (!gameObjectLive)
                GameObject.ThrowDestroyed();
        }
    }
}
