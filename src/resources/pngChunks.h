#pragma once

#include <SDL_rwops.h>

#include <cstdint>
#include <optional>

namespace pelko::resources {

// SDL_image 2.6 ignores short reads while it decodes a PNG, so libpng is
// handed the bytes of an earlier read again: data that ends before libpng
// is done with its chunks can make it read the same chunk header for ever.
// This walks the chunk headers of the `size` bytes from the current
// position and tells whether they reach IEND, every chunk whole, as a
// complete PNG does. Data that is not a PNG passes, for its own loader to
// judge. Reads nothing past `size` bytes and leaves the position where it
// was.
bool pngReachesIEND(SDL_RWops* rw, Sint64 size);

struct PngSize {
    uint32_t width;
    uint32_t height;
};

// The width and height a PNG's IHDR chunk declares, read from its header
// alone, so that an image too large to decode is refused before libpng
// allocates for it. Nothing for data that is no PNG or doesn't begin with
// its IHDR chunk: its loader judges it. Leaves the position where it was.
std::optional<PngSize> pngDeclaredSize(SDL_RWops* rw, Sint64 size);

}  // namespace pelko::resources
