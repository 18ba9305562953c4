/*
 * Plays sounds from fully decoded chunks and music streamed from file bytes held in memory, both
 * cached by asset name. The device opens only when chunkOf or playMusic has something to load, as
 * SDL_mixer decodes to the open device's format. If no real device opens, SDL's dummy driver takes
 * its place and everything else runs the same path. Closing frees both caches before the mixer
 * goes; the master volume outlives it and is applied again at the next opening.
 */
#include "audio/Audio.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "common/UsefulException.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "audio/wavDecodedSize.h"
#include "resources/assetBytes.h"
#include "resources/resources.h"

namespace pelko::audio {

namespace {

// Room for this many sounds at once; a further one takes the place of the
// one that has played longest.
constexpr int channel_count = 32;

// Call it right after the mixer call that failed: Mix_GetError gives the latest error, which
// another SDL call may replace.
[[noreturn]] void throwMixFailure(const std::string& name) {
    PELKO_THROW(UsefulException_, _pelko_format("MixException: '%s': %s", 2, name.c_str(), Mix_GetError()));
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.3 gives 38.4, rounded to 38.
int toMixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

void requireVolume(float volume) {
    // Written as a negated range so that NaN is refused too: both comparisons are false for it.
    if (!(volume >= 0.0f && volume <= 1.0f))
        PELKO_THROW(UsefulException_,
                    _pelko_format("a volume of %g: it goes from 0 to 1", 1, static_cast<double>(volume)));
}

// The 2 is stereo output, not the number of sounds mixed. A buffer holds 1024 sample frames, about
// 23 ms at 44100 Hz.
bool openDevice() { return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }

}  // namespace

// Does nothing after an earlier close, or if the device never opened.
Audio::~Audio() { close(); }

// The device must be open, since its real format decides the size. 8-bit mono at 22050 Hz, for
// instance, grows eightfold for 16-bit stereo at 44100 Hz. Bytes without a readable WAV header,
// such as Ogg Vorbis, pass.
void Audio::refuseOversizedWav(const std::string& name, const std::vector<unsigned char>& bytes) const {
    const std::optional<WavHeader> header = readWavHeader(bytes.data(), bytes.size());
    if (!header) return;
    Uint16 format = 0;
    int frequency = 0, channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // SDL_AUDIO_BITSIZE counts bits; 16 of them make the 2 bytes per sample wanted here.
    const uint64_t decoded = decodedSize(*header, {frequency, channels, SDL_AUDIO_BITSIZE(format) / 8});
    if (decoded <= sound_decoded_limit) return;
    PELKO_THROW(UsefulException_,
                _pelko_format("sound '%s' is too large: its %s of samples at %u Hz take %s once decoded for the "
                              "device's %i Hz, more than the %s a sound may take; play it as music instead",
                              6, name.c_str(), resources::formatSizeHumanReadable(header->data_bytes).c_str(),
                              header->sample_rate, resources::formatSizeHumanReadable(decoded).c_str(), frequency,
                              resources::formatSizeHumanReadable(sound_decoded_limit).c_str()));
}

void Audio::open() {
    if (opened) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // Not even a driver: SDL's dummy one below stands in.
    }
    if (!openDevice()) {
        // Logged before SDL_AudioQuit and the second attempt can replace the error text.
        logFailure(_pelko_format("pelko: no audio device (%s): the game plays on without sound", 1, Mix_GetError()));
        // Sounds are still decoded and checked, and played to nowhere, so
        // that a game behaves the same with and without a device.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0 || !openDevice())
            PELKO_THROW(UsefulException_, _pelko_format("MixException: no audio output at all: %s", 1, Mix_GetError()));
    }
    // Set only once a device is open, so after a throw above the next call tries again from the
    // start.
    opened = true;
    Mix_QuerySpec(&device_frequency, nullptr, nullptr);
    // SDL_mixer starts out with 8 channels.
    Mix_AllocateChannels(channel_count);
    // setVolume only stores the value while the device is closed; it takes effect here.
    Mix_MasterVolume(toMixVolume(master_volume));
    applyMusicVolume();
}

// The order matters: playback halts, then chunks and music are freed while the mixer is still
// open, and music's bytes go only after the Mix_Music that reads them.
void Audio::close() {
    if (!opened) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
    chunks.clear();
    for (auto& [name, entry] : music) Mix_FreeMusic(entry.music);
    music.clear();
    Mix_CloseAudio();
    opened = false;
}

// The asset is read before open, so a missing one doesn't open the device, and the size check
// comes after it because it needs the device's format. A failure caches nothing.
Mix_Chunk* Audio::chunkOf(const std::string& name) {
    if (const auto found = chunks.find(name); found != chunks.end()) return found->second;
    const std::vector<unsigned char> bytes = resources::readAssetBytes(name);
    open();
    refuseOversizedWav(name, bytes);
    // SDL_RWFromConstMem doesn't copy: `bytes` has to live until the decoding below is done, which
    // it does.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // freesrc 1: the stream goes whatever the outcome; the chunk holds the
    // samples decoded, not the file.
    Mix_Chunk* chunk = rw == nullptr ? nullptr : Mix_LoadWAV_RW(rw, 1);
    if (chunk == nullptr) throwMixFailure(name);
    chunks.emplace(name, chunk);
    return chunk;
}

void Audio::preload(const std::string& name) { chunkOf(name); }

// Looks in both caches, as one name may have been used as a sound and as music.
void Audio::forget(const std::string& name) {
    if (const auto found = chunks.find(name); found != chunks.end()) {
        // SDL_mixer halts every channel that plays the chunk first.
        Mix_FreeChunk(found->second);
        chunks.erase(found);
    }
    if (const auto found = music.find(name); found != music.end()) {
        // Freeing the music that plays halts it.
        Mix_FreeMusic(found->second.music);
        music.erase(found);
    }
}

void Audio::play(const std::string& name, float volume) {
    requireVolume(volume);
    Mix_Chunk* chunk = chunkOf(name);
    // -1 means among all channels; the result is the first free one, or -1 when all 32 are busy.
    // The 33rd sound thus cuts off the oldest.
    int channel = Mix_GroupAvailable(-1);
    if (channel == -1) {
        channel = Mix_GroupOldest(-1);
        Mix_HaltChannel(channel);
    }
    // Set before the sound starts, so that none of it plays louder.
    Mix_Volume(channel, toMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) == -1) throwMixFailure(name);
}

void Audio::playMusic(const std::string& name, bool loop) {
    auto found = music.find(name);
    if (found == music.end()) {
        Music entry{resources::readAssetBytes(name), nullptr};
        open();
        SDL_RWops* rw = SDL_RWFromConstMem(entry.bytes.data(), static_cast<int>(entry.bytes.size()));
        entry.music = rw == nullptr ? nullptr : Mix_LoadMUS_RW(rw, 1);
        if (entry.music == nullptr) throwMixFailure(name);
        // The stream points into the vector's buffer. Moving a vector hands the buffer over at the
        // same address, and map nodes don't move, so the pointer stays valid until the entry is
        // erased.
        found = music.emplace(name, std::move(entry)).first;
    }
    // -1 repeats without end, 1 plays it through once. Starting music replaces what was playing.
    if (Mix_PlayMusic(found->second.music, loop ? -1 : 1) != 0) throwMixFailure(name);
    applyMusicVolume();
}

void Audio::stopMusic() {
    if (opened) Mix_HaltMusic();
}

void Audio::setVolume(float volume) {
    requireVolume(volume);
    master_volume = volume;
    // The value is already stored, so open applies it later.
    if (!opened) return;
    Mix_MasterVolume(toMixVolume(volume));
    applyMusicVolume();
}

void Audio::applyMusicVolume() {
    // The mixer's master volume leaves music alone.
    Mix_VolumeMusic(toMixVolume(master_volume));
}

}  // namespace pelko::audio
