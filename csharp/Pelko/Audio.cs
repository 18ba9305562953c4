using System;

namespace Pelko
{
    // Sounds and music from the game's assets, WAV or Ogg Vorbis. Each is
    // decoded the first time it is played (or preloaded) and kept. On a
    // machine without an audio device pelko says so once on standard error
    // and the game plays on silently.
    public static class Audio
    {
        // Plays the sound once, beside whatever else plays, at `volume`
        // (0 to 1) times the master volume. ArgumentException when there is
        // no such asset or it won't decode, ArgumentOutOfRangeException for
        // a volume outside 0 to 1.
        public static void Play(string name, float volume = 1)
        {
            if (name == null)
                throw new ArgumentNullException(nameof(name));
            RequireVolume(volume, nameof(volume));
            string failure;
            if (!Native.PlaySound(name, volume, out failure))
                throw new ArgumentException(failure, nameof(name));
        }

        // Plays the music from its start in place of the music playing,
        // over and over unless `loop` is false.
        public static void PlayMusic(string name, bool loop = true)
        {
            if (name == null)
                throw new ArgumentNullException(nameof(name));
            string failure;
            if (!Native.PlayMusic(name, loop, out failure))
                throw new ArgumentException(failure, nameof(name));
        }

        public static void StopMusic() => Native.StopMusic();

        // The master volume over sounds and music, 0 to 1; 1 at first.
        public static float Volume
        {
            get => Native.GetVolume();
            set
            {
                RequireVolume(value, nameof(value));
                string failure;
                if (!Native.SetVolume(value, out failure))
                    throw new InvalidOperationException(failure);
            }
        }

        static void RequireVolume(float volume, string parameter)
        {
            if (!(volume >= 0 && volume <= 1))
                throw new ArgumentOutOfRangeException(parameter, volume, "A volume goes from 0 to 1.");
        }
    }
}
