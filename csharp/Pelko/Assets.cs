using System;
using System.IO;

namespace Pelko
{
    /// <summary>
    /// The game's images, fonts, sounds and data files, looked up by name as
    /// sprites, texts and sounds look them up.
    /// </summary>
    /// <remarks>
    /// An asset name is a path relative to the game's <c>assets/</c> folder,
    /// with '/' between folders, such as "bricks/red.png". A name that the
    /// game's folder doesn't have is looked for among pelko's own embedded
    /// assets, "tutel.png" and "fonts/DroidSans.ttf". Names that are absolute,
    /// hold "..", a backslash or a NUL character, or lead out of the folder
    /// through a symbolic link are refused.
    /// </remarks>
    public static class Assets
    {
        /// <summary>
        /// Decodes images, fonts and sounds now, so that the frame that first
        /// draws or plays them doesn't have to. The kind is told by the name's
        /// extension, in any case: .png, .jpg, .jpeg, .bmp, .gif, .tga, .webp
        /// for images; .ttf, .otf for fonts; .wav, .ogg for sounds. Preloading
        /// a sound opens the audio device. An image can only be decoded once
        /// the window is open: before that (in the entry's
        /// <see cref="Component.OnAttached"/>) only its name is checked, and
        /// pelko decodes the images its sprites name before the first frame's
        /// update. The names are preloaded in order; the first that fails
        /// throws and the rest are left.
        /// </summary>
        /// <param name="names">Asset names, such as "brick.png",
        /// "fonts/DroidSans.ttf" or "brick.wav".</param>
        /// <exception cref="ArgumentNullException"><paramref name="names"/> is
        /// null or holds null.</exception>
        /// <exception cref="ArgumentException">A name is not there, is refused
        /// (absolute, holding "..", a backslash or a NUL character), won't
        /// decode, or has none of the extensions above; the message says
        /// which.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void Preload(params string[] names)
        {
            if (names == null)
                throw new ArgumentNullException(nameof(names));
            foreach (string name in names)
            {
                if (name == null)
                    throw new ArgumentNullException(nameof(names), "A name is null.");
                string failure;
                if (!Native.Preload(name, out failure))
                    throw new ArgumentException(failure, nameof(names));
            }
        }

        /// <summary>
        /// The text of the game's own file <paramref name="name"/> (a level, a
        /// table, dialogue), read as UTF-8 from its <c>assets/</c> folder, or
        /// from its package when shipped; a leading byte order mark is dropped.
        /// </summary>
        /// <param name="name">An asset name, such as "levels/1.txt".</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">The name is refused (empty,
        /// absolute, holding "..", a backslash or a NUL character, leading out
        /// of the folder, or naming a folder); the message says why.</exception>
        /// <exception cref="FileNotFoundException">There is no such asset; the
        /// message names it.</exception>
        /// <exception cref="IOException">The file can't be read.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static string ReadText(string name)
        {
            return NativeFiles.DecodeText(ReadBytes(name));
        }

        /// <summary>
        /// The bytes of the game's own file <paramref name="name"/>, found as
        /// <see cref="ReadText"/> finds it.
        /// </summary>
        /// <param name="name">An asset name, such as "levels/1.dat".</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">The name is refused; the message
        /// says why.</exception>
        /// <exception cref="FileNotFoundException">There is no such asset; the
        /// message names it.</exception>
        /// <exception cref="IOException">The file can't be read.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static byte[] ReadBytes(string name)
        {
            NativeFiles.RequireName(name);
            byte[] bytes;
            string failure;
            NativeFiles.Raise(NativeFiles.ReadAsset(name, out bytes, out failure), failure, name);
            return bytes;
        }
    }
}
