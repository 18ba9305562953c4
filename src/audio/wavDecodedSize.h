#pragma once

// What a WAV file asks for once SDL_mixer has decoded it for the device,
// read from its header alone: SDL_mixer decodes and resamples a sound whole
// when it is first played, so a small file that declares a very low sample
// rate can ask for gigabytes and seconds of the frame.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pelko::audio {

// The most bytes a sound may take decoded for the device: 128 MiB, over
// twelve minutes of 44.1 kHz 16-bit stereo. Longer sounds are music, which
// is decoded as it plays.
constexpr uint64_t sound_decoded_limit = uint64_t{128} << 20;

// The device's output format: frames a second, channels, bytes a sample.
struct DeviceFormat {
    int frequency;
    int channels;
    int bytes_per_sample;
};

// A WAV's header as far as its decoded size goes.
struct WavHeader {
    uint32_t sample_rate;
    uint16_t channels;
    uint16_t bits_per_sample;
    // Of its data chunk, no more than the file holds.
    uint64_t data_bytes;
};

// The header of the RIFF WAVE file of `size` bytes at `bytes`; nothing for
// data that is no such file or lacks its "fmt " or "data" chunk, which its
// decoder judges.
std::optional<WavHeader> readWavHeader(const unsigned char* bytes, size_t size);

// The bytes the sound takes once decoded and converted to `device`: its
// frames (its bits as they are stored, so a compressed format counts as
// many as it decodes to) at the device's frequency, channels and sample
// size.
uint64_t decodedSize(const WavHeader& header, DeviceFormat device);

}  // namespace pelko::audio
