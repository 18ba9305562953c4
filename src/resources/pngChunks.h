#pragma once

#include <SDL_rwops.h>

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

}  // namespace pelko::resources
