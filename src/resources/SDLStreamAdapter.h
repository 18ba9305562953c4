#pragma once

// SDL's read streams over the engine's input streams, so that SDL and its
// loaders read embedded assets in place.

#include <SDL_rwops.h>

#include <cstddef>
#include <istream>

namespace pelko::resources {

// A read-only SDL_RWops over `stream` reporting `size` as its size: writes
// are refused with 0 objects written and SDL's error "read-only stream". The
// adapter does not own the stream, which must outlive it; SDL_RWclose frees
// the adapter only. Null if SDL cannot allocate one.
SDL_RWops* SDL_RWFromIStream(std::istream& stream, size_t size);

}  // namespace pelko::resources
