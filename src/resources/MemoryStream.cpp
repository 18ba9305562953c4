#include "resources/MemoryStream.h"

namespace pelko::resources {

MemoryStreamBuf::MemoryStreamBuf(void* data, size_t size) {
    char* begin = static_cast<char*>(data);
    setg(begin, begin, begin + size);
    setp(begin, begin + size);
}

MemoryStreamBuf::pos_type MemoryStreamBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode /*which*/) {
    const off_type size = egptr() - eback();
    off_type base = 0;
    if (dir == std::ios_base::cur) {
        base = gptr() - eback();
    } else if (dir == std::ios_base::end) {
        base = size;
    }
    // Checked before adding, so that no offset, however large, can overflow
    // or point outside the bytes.
    if (off < -base || off > size - base) {
        return pos_type(off_type(-1));
    }
    const off_type position = base + off;
    setg(eback(), eback() + position, egptr());
    return pos_type(position);
}

// The stream never writes, so handing it read-only bytes is safe.
MemoryStreamRead::MemoryStreamRead(const void* data, size_t size)
    : std::istream(new MemoryStreamBuf(const_cast<void*>(data), size)) {}

MemoryStreamRead::~MemoryStreamRead() { delete rdbuf(); }

}  // namespace pelko::resources
