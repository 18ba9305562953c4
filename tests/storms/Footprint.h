#pragma once

#include <cstdint>
#include <string>

// What a process holds at one moment, measured the same way before and after
// a storm so that growth shows as a difference.
namespace pelko::storms {

struct Footprint {
    // Bytes the native allocator has handed out and not taken back.
    int64_t native_heap = 0;
    // Bytes of live managed objects, after a full collection.
    int64_t managed_heap = 0;
    // GC handles of the managed runtime that are alive, counted from the
    // moment the counter was installed (so it may be negative).
    int64_t gc_handles = 0;
    // Resident set of the process.
    int64_t resident = 0;

    std::string describe() const;
};

// Collects the managed heap fully, then measures.
Footprint measureFootprint();

// False in a build whose allocator keeps freed blocks in quarantine, where
// the resident set says nothing about leaks.
bool residentSetIsMeaningful();

}  // namespace pelko::storms
