#pragma once

// What a MemoryStreamRead over `size` bytes must do, kept as plain numbers:
// the read position and the stream's state flags, following the standard
// input stream's rules (a sentry that fails on any flag, end-of-file cleared
// by seeks and unget) and the buffer's own (positions stay in 0..size, a
// seek by position always fails, nothing to put back before the first byte).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <limits>

namespace fuzz {

// A step whose result differs from the model's ends the run with a report.
[[noreturn]] inline void fail(const char* what, long long got, long long expected, int step) {
    std::fprintf(stderr, "step %d: %s is %lld, expected %lld\n", step, what, got, expected);
    std::abort();
}

inline void expectEqual(const char* what, long long got, long long expected, int step) {
    if (got != expected) fail(what, got, expected, step);
}

// Offsets near the edges of the content, and the extremes of the type.
inline int64_t pickOffset(FuzzedDataProvider& input, int64_t size) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return input.ConsumeIntegralInRange<int64_t>(-size - 2, size + 2);
        case 1: {
            const int64_t edges[] = {0,          1,
                                     -1,         size,
                                     -size,      size + 1,
                                     -size - 1,  std::numeric_limits<int64_t>::max(),
                                     std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 1};
            return edges[input.ConsumeIntegralInRange<size_t>(0, std::size(edges) - 1)];
        }
        default:
            return input.ConsumeIntegral<int64_t>();
    }
}

struct StreamModel {
    int64_t size = 0;
    int64_t position = 0;
    bool eof = false;
    bool fail = false;
    bool bad = false;
    int64_t gcount = 0;

    bool good() const { return !eof && !fail && !bad; }

    // The sentry of every unformatted input function: on any flag it sets
    // the fail flag and the function does nothing.
    bool sentry() {
        if (good()) return true;
        fail = true;
        return false;
    }

    int64_t remaining() const { return size - position; }

    // Bytes delivered by read(n).
    int64_t read(int64_t n) {
        gcount = 0;
        if (!sentry()) return 0;
        gcount = std::min(n, remaining());
        position += gcount;
        if (gcount != n) eof = fail = true;
        return gcount;
    }

    // The byte's offset for get(), or -1 for end-of-file.
    int64_t get() {
        gcount = 0;
        if (!sentry()) return -1;
        if (remaining() == 0) {
            eof = fail = true;
            return -1;
        }
        gcount = 1;
        return position++;
    }

    // Like get() without moving; only the end-of-file flag on the end.
    int64_t peek() {
        gcount = 0;
        if (!sentry()) return -1;
        if (remaining() == 0) {
            eof = true;
            return -1;
        }
        return position;
    }

    void unget() {
        gcount = 0;
        eof = false;
        if (!sentry()) return;
        if (position == 0) bad = true;
        else --position;
    }

    int64_t readsome(int64_t n) {
        gcount = 0;
        if (!sentry()) return 0;
        gcount = std::min(n, remaining());
        position += gcount;
        return gcount;
    }

    // seekg(off, dir). Offsets of any size: the target is checked without
    // forming it, as the sum may not fit.
    void seek(int64_t offset, std::ios_base::seekdir dir) {
        eof = false;
        if (!sentry()) return;
        const int64_t base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? position : size;
        if (offset < -base || offset > size - base) {
            fail = true;
            return;
        }
        position = base + offset;
    }

    // seekg(pos): the buffer keeps the base class's seekpos, which fails.
    void seekPosition() {
        eof = false;
        if (!sentry()) return;
        fail = true;
    }

    int64_t tell() {
        if (!sentry()) return -1;
        return position;
    }

    void clear() { eof = fail = bad = false; }
};

}  // namespace fuzz
