using System;

namespace Pelko
{
    // Draws a string where its game object stands, in the sprites' draw
    // order (above the game object's own sprite at the same ZOrder), turned
    // and scaled by the Transform about its position. The text is rendered
    // into an image of its own when Text, Font, FontSize or Color change,
    // and drawn from that image in the frames between. A game object has at
    // most one.
    public sealed class TextRenderer : Component
    {
        string text = "";
        string font;
        int fontSize = 24;
        Color color = Color.White;
        TextAlignment alignment = TextAlignment.Left;

        // Lines break at '\n'. A character the font lacks shows as the
        // font's box for a missing glyph. Null is the empty text.
        public string Text
        {
            get => Live(text);
            set
            {
                string next = value ?? "";
                if (next == text)
                    return;
                Require(Native.SetText(GameObject.Index, GameObject.Id, next));
                text = next;
            }
        }

        // The asset name of a TrueType font; null for the engine's UI font.
        // ArgumentException when there is no such asset or it is no font.
        public string Font
        {
            get => Live(font);
            set
            {
                if (value == font)
                    return;
                ApplyFont(value, fontSize, nameof(value));
                font = value;
            }
        }

        // Pixels from the font's top to its bottom; 24 by default.
        // ArgumentOutOfRangeException below 1.
        public int FontSize
        {
            get => Live(fontSize);
            set
            {
                if (value < 1)
                    throw new ArgumentOutOfRangeException(nameof(value), value, "A font size is at least 1 pixel.");
                if (value == fontSize)
                    return;
                ApplyFont(font, value, nameof(value));
                fontSize = value;
            }
        }

        // White by default; its A makes the text see-through.
        public Color Color
        {
            get => Live(color);
            set
            {
                if (value == color)
                    return;
                Require(Native.SetTextColor(GameObject.Index, GameObject.Id, value.Packed));
                color = value;
            }
        }

        // Left by default. The lines of a text of several are aligned among
        // themselves the same way.
        public TextAlignment Alignment
        {
            get => Live(alignment);
            set
            {
                if (value < TextAlignment.Left || value > TextAlignment.Right)
                    throw new ArgumentOutOfRangeException(nameof(value), value, "No such alignment.");
                if (value == alignment)
                    return;
                Require(Native.SetTextAlignment(GameObject.Index, GameObject.Id, (int)value));
                alignment = value;
            }
        }

        // Gives the game object its text, empty at first.
        // InvalidOperationException when it has one already.
        public override void OnAttached()
        {
            string failure;
            if (!Native.AddText(GameObject.Index, GameObject.Id, out failure))
            {
                Require(failure != null);
                throw new InvalidOperationException(failure);
            }
        }

        void ApplyFont(string name, int size, string parameter)
        {
            string failure;
            if (!Native.SetTextFont(GameObject.Index, GameObject.Id, name, size, out failure))
            {
                Require(failure != null);
                throw new ArgumentException(failure, parameter);
            }
        }

        // What the text holds, once it is known that its game object is live.
        T Live<T>(T value)
        {
            if (GameObject.IsDestroyed)
                GameObject.ThrowDestroyed();
            return value;
        }

        void Require(bool gameObjectLive)
        {
            if (!gameObjectLive)
                GameObject.ThrowDestroyed();
        }
    }
}
