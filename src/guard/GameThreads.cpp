/*
 * Keeps a list of running managed threads, filled and emptied by the runtime's profiler callbacks
 * on the threads themselves, and uses it to end those of one domain. stopAll asks for the aborts,
 * then waits for the stop callbacks to take the entries out. One lock guards the list, and it must
 * be free during that wait, or no thread could report its end.
 */
#include "guard/GameThreads.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>
#include <mono/metadata/threads.h>

#include <map>
#include <new>
#include <mutex>
#include <thread>

#include "common/pelko_format.h"
#include "guard/EngineThread.h"

struct _MonoProfiler {
    int unused;
};

namespace pelko::gameThreads {

namespace {

// Owns a GC handle, which onStopped frees once the entry is out of the list.
struct Started {
    // The thread's managed Thread, held while it runs.
    uint32_t thread;
    // The domain current when the thread started, compared by address only.
    MonoDomain* domain;
};

// Threads start and stop until the process is gone, after the statics are
// destroyed too: the list outlives them, never destroyed.
struct Registry {
    std::mutex lock;
    std::map<uintptr_t, Started> threads;
};

// Built in static storage by placement new, so no destructor is registered to run at exit.
Registry& registry() {
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry* const made = ::new (storage) Registry();
    return *made;
}

std::mutex& threads_lock = registry().lock;
std::map<uintptr_t, Started>& threads = registry().threads;
_MonoProfiler profiler{};

// On the thread that starts, before it runs managed code.
void onStarted(MonoProfiler*, uintptr_t tid) {
    // Left out of the list, so stopAll can't abort the engine's own thread.
    if (EngineThread::isCurrent()) return;
    MonoThread* self = mono_thread_current();
    if (self == nullptr) return;
    const uint32_t handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(self), false);
    const std::lock_guard hold(threads_lock);
    const auto [at, added] = threads.try_emplace(tid, Started{handle, mono_domain_get()});
    // An id already listed keeps its first entry; the handle just made would leak if it weren't
    // freed here.
    if (!added) mono_gchandle_free(handle);
}

void onStopped(MonoProfiler*, uintptr_t tid) {
    uint32_t handle = 0;
    {
        const std::lock_guard hold(threads_lock);
        const auto found = threads.find(tid);
        if (found == threads.end()) return;
        handle = found->second.thread;
        threads.erase(found);
    }
    // Freed after the entry is gone: stopAll reads handles under the lock, so it can't meet a
    // freed one.
    mono_gchandle_free(handle);
}

// The caller holds threads_lock, which keeps the handle valid. A thread without a name gives just
// its id, such as "12".
std::string describe(uint32_t handle) {
    MonoThread* thread = reinterpret_cast<MonoThread*>(mono_gchandle_get_target(handle));
    if (thread == nullptr) return "?";
    char* name = mono_thread_get_name_utf8(thread);
    const std::string text = name == nullptr ? "" : name;
    mono_free(name);
    const int32_t id = mono_thread_get_managed_id(thread);
    return text.empty() ? _pelko_format("%d", 1, id) : _pelko_format("%d '%s'", 2, id, text.c_str());
}

bool anyStartedIn(MonoDomain* domain) {
    const std::lock_guard hold(threads_lock);
    for (const auto& [tid, started] : threads)
        if (started.domain == domain) return true;
    return false;
}

}  // namespace

void install() {
    MonoProfilerHandle handle = mono_profiler_create(&profiler);
    mono_profiler_set_thread_started_callback(handle, onStarted);
    mono_profiler_set_thread_stopped_callback(handle, onStopped);
}

std::vector<std::string> stopAll(MonoDomain* domain, std::chrono::milliseconds limit) {
    static MonoMethod* const abort = mono_class_get_method_from_name(mono_get_thread_class(), "Abort", 0);
    {
        // Held while the aborts are asked for: a thread that stops frees its
        // handle. An abort only asks, and waits for no thread.
        const std::lock_guard hold(threads_lock);
        for (const auto& [tid, started] : threads) {
            if (started.domain != domain) continue;
            // Takes an exception from the Abort call itself, which is then ignored: the list shows
            // whether the thread ended.
            MonoObject* failure = nullptr;
            if (MonoObject* target = mono_gchandle_get_target(started.thread))
                mono_runtime_invoke(abort, target, nullptr, &failure);
        }
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    // The lock is taken only inside each check, leaving onStopped room between them. With a limit
    // of 0 the list is checked without sleeping.
    while (anyStartedIn(domain) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> running;
    // Looked through afresh, so a thread that ended after the last check isn't reported.
    const std::lock_guard hold(threads_lock);
    for (const auto& [tid, started] : threads)
        if (started.domain == domain) running.push_back(describe(started.thread));
    return running;
}

}  // namespace pelko::gameThreads
