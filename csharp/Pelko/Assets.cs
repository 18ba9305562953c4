using System;

namespace Pelko
{
    // The game's assets, looked up by name as sprites, texts and sounds
    // look them up.
    public static class Assets
    {
        // Decodes images, fonts and sounds now, by their names' extensions
        // (.png, .jpg, .bmp; .ttf, .otf; .wav, .ogg), so that the frame that
        // first draws or plays them doesn't. An image can only be decoded
        // once the window is open: before, only its name is checked.
        // ArgumentException for a name that isn't there, won't decode or
        // names no such kind.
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
    }
}
