using System;

namespace Pelko
{
    /// <summary>
    /// Draws a string where its game object stands.
    /// </summary>
    /// <remarks>
    /// <para>The text stands halfway down on the
    /// <see cref="Transform.Position"/>, beginning there, ending there or
    /// centred on it by its <see cref="Alignment"/>, turned by
    /// <see cref="Transform.RotationDegrees"/> and scaled by
    /// <see cref="Transform.Scale"/> about that point. It is drawn in the
    /// sprites' order (by <see cref="Transform.ZOrder"/>), above its own game
    /// object's <see cref="SpriteRenderer"/>. A game object has at most one;
    /// attach it with <see cref="GameObject.AddComponent{T}"/>. Its
    /// properties belong to the game's main thread.</para>
    /// <para>The text is rendered into an image of its own when
    /// <see cref="Text"/>, <see cref="Font"/>, <see cref="FontSize"/> or
    /// <see cref="TextRenderer.Color"/> change (all changes of a frame at once, before it
    /// is drawn) and drawn from that image in the frames between: setting a
    /// property to the value it has does nothing.</para>
    /// </remarks>
    public sealed class TextRenderer : Component
    {
        /// <summary>
        /// The largest <see cref="FontSize"/>, in pixels: 1000. A larger text is
        /// drawn through <see cref="Transform.Scale"/>.
        /// </summary>
        public const int MaxFontSize = 1000;

        string text = "";
        string font;
        int fontSize = 24;
        Color color = Color.White;
        TextAlignment alignment = TextAlignment.Left;
        bool screenSpace;

        /// <summary>
        /// The text drawn; empty at first. Lines break at '\n'; line breaks
        /// alone draw nothing. A character the font lacks shows as the font's
        /// box for a missing glyph. Set to null, it is the empty text. A text
        /// whose image would be wider or higher than the renderer's textures
        /// (16384 pixels a side under Mesa) is not drawn, and the failure,
        /// saying which and the limit, shows in "ERROR" once.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a string holding a NUL
        /// character ('\0'); the text stays as it was.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public string Text
        {
            get => Live(text);
            set
            {
                string next = value ?? "";
                if (next == text)
                    return;
                if (next.IndexOf('\0') >= 0)
                    throw new ArgumentException("a text can't hold a NUL character", nameof(value));
                Require(Native.SetText(GameObject.Index, GameObject.Id, next));
                text = next;
            }
        }

        /// <summary>
        /// The asset name of a TrueType or OpenType font, such as
        /// "fonts/DroidSans.ttf"; null, the default, is pelko's UI font.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a name that is not there
        /// or to an asset that is no font; the text stays as it
        /// was.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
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

        /// <summary>
        /// The font's size: pixels from the font's top to its bottom at
        /// <see cref="Transform.Scale"/> 1; 24 at first. It goes from 1 to
        /// <see cref="MaxFontSize"/>.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">Set below 1 or above
        /// <see cref="MaxFontSize"/>; the size stays as it was.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public int FontSize
        {
            get => Live(fontSize);
            set
            {
                if (value < 1 || value > MaxFontSize)
                    throw new ArgumentOutOfRangeException(nameof(value), value,
                        "A font size goes from 1 to " + MaxFontSize + " pixels.");
                if (value == fontSize)
                    return;
                ApplyFont(font, value, nameof(value));
                fontSize = value;
            }
        }

        /// <summary>
        /// The text's colour; <see cref="Pelko.Color.White"/> at first. Its
        /// <see cref="Pelko.Color.A"/> makes the text see-through.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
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

        /// <summary>
        /// Where the text lies about the position; <see cref="TextAlignment.Left"/>
        /// at first. The lines of a text of several are aligned among
        /// themselves the same way.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">Set to a value that is
        /// no <see cref="TextAlignment"/>.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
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

        /// <summary>
        /// Whether the text is placed in the screen's pixels rather than in the
        /// world: it ignores the <see cref="Camera"/> and stays where it is on
        /// the screen however the camera moves, zooms or turns, as a HUD's
        /// score does. Its <see cref="Transform.Position"/> is then a point of
        /// the screen (of the logical size, when the game set one). False at
        /// first.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool ScreenSpace
        {
            get => Live(screenSpace);
            set
            {
                if (value == screenSpace)
                    return;
                Require(Native.SetTextScreenSpace(GameObject.Index, GameObject.Id, value));
                screenSpace = value;
            }
        }

        /// <summary>
        /// Gives the game object its text, empty at first. The engine calls it
        /// as the component is attached.
        /// </summary>
        /// <exception cref="InvalidOperationException">The game object has a
        /// text already, or called on a thread other than the game's main
        /// thread.</exception>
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
