#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>

namespace pelko::resources {

// A stream buffer over bytes it does not own. Only seekoff is overridden: the
// get area is the whole range, so reads need nothing more, and a seek that
// would leave 0..size fails without moving.
class MemoryStreamBuf : public std::streambuf {
public:
    MemoryStreamBuf(void* data, size_t size);
    ~MemoryStreamBuf() override = default;

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which = std::ios_base::in | std::ios_base::out) override;
};

// An input stream reading bytes in place; the bytes must outlive it.
class MemoryStreamRead : public std::istream {
public:
    MemoryStreamRead(const void* data, size_t size);
    ~MemoryStreamRead() override;

    MemoryStreamRead(const MemoryStreamRead&) = delete;
    MemoryStreamRead& operator=(const MemoryStreamRead&) = delete;
};

}  // namespace pelko::resources
