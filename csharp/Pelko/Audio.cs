using System;

namespace Pelko
{
    /// <summary>
    /// Sounds and music from the game's <see cref="Assets"/>, WAV or Ogg
    /// Vorbis.
    /// </summary>
    /// <remarks>
    /// Each is decoded the first time it is played (or preloaded with
    /// <see cref="Assets.Preload"/>) and kept; the audio device opens with the
    /// first one. On a machine without an audio device pelko says so once on
    /// standard error and the game plays on silently: sounds are still decoded
    /// and checked, so a missing or broken one throws as it would with a
    /// device. Every member belongs to the game's main thread.
    /// </remarks>
    public static class Audio
    {
        /// <summary>
        /// Plays a sound once, beside whatever else plays. Up to 32 sounds
        /// play at once; a 33rd takes the place of the one that has played
        /// longest.
        /// </summary>
        /// <param name="name">The sound's asset name, such as "brick.wav".</param>
        /// <param name="volume">0 (silent) to 1 (as recorded), times the
        /// master <see cref="Volume"/>.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="volume"/>
        /// is outside 0 to 1, or not a number.</exception>
        /// <exception cref="ArgumentException">There is no such asset, or it
        /// won't decode as a sound; the message gives the reason.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void Play(string name, float volume = 1)
        {
            if (name == null)
                throw new ArgumentNullException(nameof(name));
            RequireVolume(volume, nameof(volume));
            string failure;
            if (!Native.PlaySound(name, volume, out failure))
                throw new ArgumentException(failure, nameof(name));
        }

        /// <summary>
        /// Plays music from its start, in place of the music playing, at the
        /// master <see cref="Volume"/>.
        /// </summary>
        /// <param name="name">The music's asset name, such as "theme.ogg".</param>
        /// <param name="loop">True to play it over and over until
        /// <see cref="StopMusic"/> or other music; false to play it
        /// once.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">There is no such asset, or it
        /// won't decode as music; the message gives the reason.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void PlayMusic(string name, bool loop = true)
        {
            if (name == null)
                throw new ArgumentNullException(nameof(name));
            string failure;
            if (!Native.PlayMusic(name, loop, out failure))
                throw new ArgumentException(failure, nameof(name));
        }

        /// <summary>
        /// Stops the music; sounds play on. Without music playing it does
        /// nothing.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static void StopMusic() => Native.StopMusic();

        /// <summary>
        /// The master volume over sounds and music: 0 (silent) to 1 (as
        /// recorded); 1 at first. It applies at once, to what plays already
        /// too.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">Set outside 0 to 1, or
        /// to a value that is not a number.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread, or set while no engine runs.</exception>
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
