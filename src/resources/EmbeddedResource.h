#pragma once

#include <cstdint>

// The contract with the build-time generator (cmake/embedded_resources.cmake):
// one constant table of every embedded asset, with plain C names so that the
// generated source needs nothing of the engine. Exactly one table is linked
// into a program; the content bytes belong to the executable image.
extern "C" {

struct EmbeddedResource {
    const char* name;  // path relative to the asset tree, '/'-separated, never null
    const char* data;  // the file's bytes, verbatim, no terminator added
    uint64_t size;
};

extern const int32_t EmbeddedResource_table_count;
extern const EmbeddedResource EmbeddedResource_table[];
}
