#pragma once
// Dear ImGui build configuration of pelko.

#include <cstdio>
#include <cstdlib>

// Keep the library's assertions in release builds too: they report misuse
// of the immediate-mode API, which is always a bug worth stopping for.
#define IM_ASSERT(expr)                                                                              \
    ((expr) ? (void)0                                                                                \
            : (std::fprintf(stderr, "Dear ImGui assertion failed: %s (%s:%d)\n", #expr, __FILE__, __LINE__), \
               std::abort()))
