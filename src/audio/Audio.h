#pragma once

// Sounds and music through SDL_mixer. The device opens with the first sound;
// a machine without one plays on silently.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

namespace pelko::audio {

class Audio {
public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Plays the sound asset `name` (WAV or Ogg Vorbis) once, beside whatever
    // else plays, at `volume` (0 to 1) times the master volume. Each sound is
    // decoded the first time it is asked for and kept. Throws "can't find
    // resource '...'", "MixException: '<name>': <SDL_mixer's reason>", or
    // for a WAV that would pass sound_decoded_limit once decoded "sound
    // '<name>' is too large: ..." from its header, before decoding.
    void play(const std::string& name, float volume);
    // The music asset `name` in place of the music playing, from its start.
    void playMusic(const std::string& name, bool loop);
    void stopMusic();
    // The master volume, 0 to 1, over sounds and music.
    void setVolume(float volume);
    float getVolume() const { return master_volume; }
    // Decodes the sound now rather than when it is first played.
    void preload(const std::string& name);
    // Lets the decoded sound or music `name` go, stopping it where it
    // plays: the next use decodes the asset again.
    void forget(const std::string& name);

    // Stops everything and lets the device go, with what was decoded for it;
    // the next sound opens it again. Before SDL itself goes.
    void close();

    // The mixer's output format once the device is open.
    int frequency() const { return device_frequency; }

private:
    void open();
    Mix_Chunk* chunkOf(const std::string& name);
    void refuseOversizedWav(const std::string& name, const std::vector<unsigned char>& bytes) const;
    void applyMusicVolume();

    bool opened = false;
    int device_frequency = 0;
    float master_volume = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks;
    // Music is decoded as it plays, from bytes that stay put meanwhile.
    struct Music {
        std::vector<unsigned char> bytes;
        Mix_Music* music = nullptr;
    };
    std::map<std::string, Music> music;
};

}  // namespace pelko::audio
