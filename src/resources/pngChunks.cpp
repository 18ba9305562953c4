/*
 * Checks the framing of a PNG and reads its declared size straight from the bytes of an SDL_RWops,
 * without decoding a pixel. Both public functions take the current position as the start of the
 * image and seek back to it after reading, so that a decoder can be handed the same stream next.
 * Chunk data is stepped over by its length field, and the CRCs are not verified.
 */
#include "resources/pngChunks.h"

#include <array>
#include <cstring>

namespace pelko::resources {

namespace {

constexpr std::array<unsigned char, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A chunk is its 4-byte big-endian data length, its 4-byte type, the data
// and a 4-byte CRC.
constexpr Sint64 chunk_header_size = 8;
constexpr Sint64 chunk_crc_size = 4;

// Widening to 64 bits before the shifts keeps a length of 0xFFFFFFFF at 4294967295; as a negative
// number it would move the walk backwards.
Sint64 bigEndian32(const unsigned char* bytes) {
    return (Sint64{bytes[0]} << 24) | (Sint64{bytes[1]} << 16) | (Sint64{bytes[2]} << 8) | Sint64{bytes[3]};
}

bool chunksReachIEND(SDL_RWops* rw, Sint64 start, Sint64 size) {
    std::array<unsigned char, 8> header{};
    for (Sint64 at = static_cast<Sint64>(png_signature.size()); at + chunk_header_size <= size;) {
        if (SDL_RWseek(rw, start + at, RW_SEEK_SET) < 0 || SDL_RWread(rw, header.data(), header.size(), 1) != 1) {
            return false;
        }
        // An IHDR at 8 with 13 bytes of data moves the walk to 8 + 8 + 13 + 4 = 33, where the next
        // header begins.
        at += chunk_header_size + bigEndian32(header.data()) + chunk_crc_size;
        // Tested before the type, so an IEND whose CRC is cut off counts as incomplete.
        if (at > size) {
            return false;
        }
        if (std::memcmp(header.data() + 4, "IEND", 4) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool pngReachesIEND(SDL_RWops* rw, Sint64 size) {
    const Sint64 start = SDL_RWtell(rw);
    if (start < 0 || size < static_cast<Sint64>(png_signature.size())) {
        return true;
    }
    std::array<unsigned char, png_signature.size()> signature{};
    bool complete = true;
    if (SDL_RWread(rw, signature.data(), signature.size(), 1) == 1 && signature == png_signature) {
        complete = chunksReachIEND(rw, start, size);
    }
    SDL_RWseek(rw, start, RW_SEEK_SET);
    return complete;
}

std::optional<PngSize> pngDeclaredSize(SDL_RWops* rw, Sint64 size) {
    // The signature, then IHDR's length (13), its type, width and height.
    constexpr Sint64 header_size = static_cast<Sint64>(png_signature.size()) + chunk_header_size + 8;
    const Sint64 start = SDL_RWtell(rw);
    if (start < 0 || size < header_size) return std::nullopt;
    std::array<unsigned char, header_size> header{};
    const bool read = SDL_RWread(rw, header.data(), header.size(), 1) == 1;
    SDL_RWseek(rw, start, RW_SEEK_SET);
    // The type stands at 12, after 8 bytes of signature and 4 of length; width and height follow
    // at 16 and 20.
    if (!read || std::memcmp(header.data(), png_signature.data(), png_signature.size()) != 0 ||
        std::memcmp(header.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return PngSize{static_cast<uint32_t>(bigEndian32(header.data() + 16)),
                   static_cast<uint32_t>(bigEndian32(header.data() + 20))};
}

}  // namespace pelko::resources
