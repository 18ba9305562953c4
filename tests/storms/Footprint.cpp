#include "Footprint.h"

#include <malloc.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "support/GcHandleCounter.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace pelko::storms {

namespace {

int64_t nativeHeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator replaces malloc; freed blocks in its
    // quarantine are not counted.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size_pages = 0, resident_pages = 0;
    statm >> size_pages >> resident_pages;
    return resident_pages * sysconf(_SC_PAGESIZE);
}

}  // namespace

Footprint measureFootprint() {
    // Twice: objects whose finalizers ran in the first pass go in the second.
    // The finalizer thread runs them: the runtime allows no second thread
    // to run finalizers beside it. Invoked afresh each time, in whatever
    // domain is current, since a game domain's code goes with it.
    MonoMethod* const wait_for_finalizers = mono_class_get_method_from_name(
        mono_class_from_name(mono_get_corlib(), "System", "GC"), "WaitForPendingFinalizers", 0);
    for (int pass = 0; pass < 2; ++pass) {
        mono_gc_collect(mono_gc_max_generation());
        mono_runtime_invoke(wait_for_finalizers, nullptr, nullptr, nullptr);
    }
    Footprint footprint;
    footprint.managed_heap = mono_gc_get_used_size();
    footprint.gc_handles = test::liveGcHandles();
    footprint.native_heap = nativeHeapInUse();
#if !defined(__SANITIZE_ADDRESS__)
    // Freed memory the allocator still keeps mapped is no growth.
    malloc_trim(0);
#endif
    footprint.resident = residentBytes();
    return footprint;
}

bool residentSetIsMeaningful() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

std::string Footprint::describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "native heap %lld B, managed heap %lld B, GC handles %lld, resident %lld kB",
                  static_cast<long long>(native_heap), static_cast<long long>(managed_heap),
                  static_cast<long long>(gc_handles), static_cast<long long>(resident / 1024));
    return text;
}

}  // namespace pelko::storms
