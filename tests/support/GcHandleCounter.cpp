/*
 * Keeps two running totals, live handles and the strong ones among them, which profiler callbacks
 * raise and lower.
 */
#include "support/GcHandleCounter.h"

#include <mono/metadata/profiler.h>

#include <atomic>

namespace pelko::test {

namespace {

// Handles are created and freed on any of the runtime's threads (the
// finalizer's among them).
std::atomic<int64_t> live_gc_handles{0};
std::atomic<int64_t> live_strong_gc_handles{0};

// Both callbacks share this test, so a handle added as strong is also subtracted as strong.
bool strong(MonoGCHandleType type) { return type == MONO_GC_HANDLE_NORMAL || type == MONO_GC_HANDLE_PINNED; }

void onGcHandleCreated(MonoProfiler*, uint32_t, MonoGCHandleType type, MonoObject*) {
    ++live_gc_handles;
    if (strong(type)) ++live_strong_gc_handles;
}
void onGcHandleDeleted(MonoProfiler*, uint32_t, MonoGCHandleType type) {
    --live_gc_handles;
    if (strong(type)) --live_strong_gc_handles;
}

}  // namespace

// A second call would register the callbacks on another profiler and count each handle twice.
void installGcHandleCounter() {
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_gc_handle_created_callback(profiler, onGcHandleCreated);
    mono_profiler_set_gc_handle_deleted_callback(profiler, onGcHandleDeleted);
}

// The totals are separate atomics, so reading both is no single snapshot.
int64_t liveGcHandles() { return live_gc_handles.load(); }
int64_t liveStrongGcHandles() { return live_strong_gc_handles.load(); }

}  // namespace pelko::test
