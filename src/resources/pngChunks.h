#pragma once

#include <SDL_rwops.h>

namespace pelko::resources {

// SDL_image 2.6 ignores short reads while it decodes a PNG, so libpng is
// handed the bytes of its previous read again: a chunk that claims more
// data than there is makes it read the same chunk header for ever. This
// walks the chunk headers of the `size` bytes from the current position and
// tells whether each chunk up to IEND ends inside them. Anything else, data
// that is not a PNG, a missing IEND or a header cut short, is left to the
// loader, which copes with it. Reads nothing past `size` bytes and leaves
// the position where it was.
bool pngChunksFit(SDL_RWops* rw, Sint64 size);

}  // namespace pelko::resources
