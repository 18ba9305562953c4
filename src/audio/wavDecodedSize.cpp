#include "audio/wavDecodedSize.h"

#include <algorithm>
#include <cstring>

namespace pelko::audio {

namespace {

uint32_t littleEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

std::optional<WavHeader> readWavHeader(const unsigned char* bytes, size_t size) {
    // "RIFF", its size, "WAVE", then chunks of a 4-byte type, a 4-byte
    // little-endian length and the data, padded to an even length.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavHeader header{};
    bool format_found = false;
    for (uint64_t at = 12; at + 8 <= size;) {
        const unsigned char* chunk = bytes + at;
        const uint64_t length = littleEndian32(chunk + 4);
        const uint64_t data_at = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && data_at + 16 <= size) {
            header.channels = littleEndian16(bytes + data_at + 2);
            header.sample_rate = littleEndian32(bytes + data_at + 4);
            header.bits_per_sample = littleEndian16(bytes + data_at + 14);
            format_found = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format_found) return std::nullopt;
            // A length of 0xFFFFFFFF, as a stream being written leaves it,
            // or one past the end: the decoder takes what the file holds.
            header.data_bytes = std::min<uint64_t>(length, size - data_at);
            return header;
        }
        at = data_at + length + (length & 1);
    }
    return std::nullopt;
}

uint64_t decodedSize(const WavHeader& header, DeviceFormat device) {
    if (header.sample_rate == 0 || header.channels == 0) return 0;
    const uint64_t bits_per_frame = uint64_t{std::max<uint16_t>(header.bits_per_sample, 1)} * header.channels;
    const uint64_t frames = header.data_bytes * 8 / bits_per_frame;
    // In 128 bits, where no header's figures can overflow; rounded up.
    __extension__ using Wide = unsigned __int128;
    const Wide device_frames =
        (Wide{frames} * static_cast<uint64_t>(std::max(device.frequency, 1)) + header.sample_rate - 1) /
        header.sample_rate;
    const Wide bytes = device_frames * static_cast<uint64_t>(std::max(device.channels, 1)) *
                       static_cast<uint64_t>(std::max(device.bytes_per_sample, 1));
    return bytes > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(bytes);
}

}  // namespace pelko::audio
