#include "resources/SDLStreamAdapter.h"

#include <cstdint>
#include <limits>

namespace pelko::resources {

namespace {

std::istream& streamOf(SDL_RWops* context) { return *static_cast<std::istream*>(context->hidden.unknown.data1); }

Sint64 istream_size(SDL_RWops* context) {
    return static_cast<Sint64>(reinterpret_cast<uintptr_t>(context->hidden.unknown.data2));
}

// Every seek starts afresh, as on SDL's own streams: SDL_image probes each
// format by reading its header and seeking back, and a probe that read past
// the end of a small image must not leave the stream failed for the loader
// that follows. Only a stream gone bad stays failed.
Sint64 istream_seek(SDL_RWops* context, Sint64 offset, int whence) {
    std::istream& stream = streamOf(context);
    stream.clear(stream.rdstate() & std::ios_base::badbit);
    switch (whence) {
        case RW_SEEK_SET:
            stream.seekg(offset, std::ios_base::beg);
            break;
        case RW_SEEK_CUR:
            stream.seekg(offset, std::ios_base::cur);
            break;
        case RW_SEEK_END:
            stream.seekg(offset, std::ios_base::end);
            break;
        default:
            break;
    }
    if (stream.fail()) {
        return -1;
    }
    return static_cast<Sint64>(stream.tellg());
}

// SDL's convention: the number of whole objects read, 0 at the end of the
// data, and 0 with SDL's error set when reading failed.
size_t istream_read(SDL_RWops* context, void* ptr, size_t size, size_t maxnum) {
    if (size == 0) {
        return 0;
    }
    // No caller's buffer holds more than a streamsize; keeping the product
    // below it keeps the multiplication from wrapping.
    constexpr auto most = static_cast<size_t>(std::numeric_limits<std::streamsize>::max());
    if (maxnum > most / size) {
        maxnum = most / size;
    }
    std::istream& stream = streamOf(context);
    stream.read(static_cast<char*>(ptr), static_cast<std::streamsize>(size * maxnum));
    if (stream.bad()) {
        SDL_SetError("can't read from the stream: it has gone bad");
        return 0;
    }
    return static_cast<size_t>(stream.gcount()) / size;
}

// Refused as SDL's own read-only memory streams refuse it: nothing written.
size_t istream_write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("read-only stream");
    return 0;
}

int istream_close(SDL_RWops* context) {
    if (context != nullptr) {
        SDL_FreeRW(context);
    }
    return 0;
}

}  // namespace

SDL_RWops* SDL_RWFromIStream(std::istream& stream, size_t size) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->size = istream_size;
    rw->seek = istream_seek;
    rw->read = istream_read;
    rw->write = istream_write;
    rw->close = istream_close;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(size));
    return rw;
}

}  // namespace pelko::resources
