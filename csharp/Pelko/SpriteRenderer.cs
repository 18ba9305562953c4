using System;

namespace Pelko
{
    // Draws its game object as an image asset, once per frame after every
    // Update: centred on the Transform's Position, Size times Scale (a
    // negative scale mirrors), turned by RotationDegrees counter-clockwise
    // about its centre, in ascending ZOrder and, for equal ZOrder, in the
    // order the game objects took their slots. Sprites lie above the clear colour and beneath the
    // UI. A game object has at most one.
    public sealed class SpriteRenderer : Component
    {
        // The name of an image asset, such as "bricks/red.png" from the
        // game's assets/ folder or the embedded "tutel.png"; null for none.
        // ArgumentException at the assignment for a name refused or found
        // nowhere or, once the window is open, an asset that is no image. Before
        // the window opens only the name can be checked: an image that turns
        // out not to decode when the window comes is reported in "ERROR" and
        // the sprite is left without a texture.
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

        // Pixels at scale 1. Until one is set, the texture's size (zero while
        // the texture waits for the window).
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

        // Hidden sprites are not drawn; they keep their texture and size.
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

        // Multiplies the image's colour and opacity: White, the default,
        // draws it as it is; an A of 128 lets half of what lies beneath show.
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

        // The part of the image drawn, in the image's pixels (rounded to
        // whole ones), for sprite sheets: the whole image until one is set.
        // Size, until it is set, is the source's. ArgumentOutOfRangeException
        // when the rectangle is empty or not inside the image; an image set
        // later that the source doesn't fit raises ArgumentException.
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

        // Gives the game object its sprite: no texture yet, visible.
        // InvalidOperationException when it has one already.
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
