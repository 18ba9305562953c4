#include "guard/ThreadFailures.h"

#include <mono/metadata/exception.h>
#include <mono/metadata/threads.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "common/pelko_format.h"
#include "guard/EngineThread.h"
#include "mono/ManagedException.h"
#include "mono/mono.h"

namespace pelko::threadFailures {

namespace {

// Failures waiting their turn for "ERROR", at most: a game that fails
// threads as fast as it makes them mustn't queue reports without end.
constexpr size_t max_pending = 64;

struct Failure {
    std::string thread;
    std::string description;
    // Failures with the same description that came while this one waited.
    uint64_t more_like_it = 0;
};

std::mutex failures_lock;
std::deque<Failure> failures;
// Failures that found the queue full; told with the next one raised.
uint64_t untold = 0;
// Read once per frame without the lock.
std::atomic<bool> pending{false};
std::atomic<uint64_t> failure_count{0};
std::atomic<uint64_t> parked_count{0};

std::string nameOfCurrentThread() {
    MonoThread* thread = mono_thread_current();
    char* name = mono_thread_get_name_utf8(thread);
    std::string text = name == nullptr ? "" : name;
    mono_free(name);
    const int32_t id = mono_thread_get_managed_id(thread);
    return text.empty() ? _pelko_format("%d", 1, id) : _pelko_format("%d '%s'", 2, id, text.c_str());
}

[[noreturn]] void park() {
    mono_thread_detach(mono_thread_current());
    while (true) std::this_thread::sleep_for(std::chrono::hours(24));
}

// Queues the failure for "ERROR", or counts it with a waiting one like it.
void queue(std::string thread, std::string description) {
    const std::lock_guard hold(failures_lock);
    for (Failure& waiting : failures) {
        if (waiting.description == description) {
            ++waiting.more_like_it;
            return;
        }
    }
    if (failures.size() >= max_pending) {
        ++untold;
        return;
    }
    failures.push_back({std::move(thread), std::move(description)});
}

// The runtime calls this on the thread the exception ended, and expects it
// not to return.
void onUnhandledException(MonoObject* exception, void*) {
    // The runtime has written it to standard error already.
    std::string description = Mono::describeManagedException(exception);
    queue(nameOfCurrentThread(), std::move(description));
    failure_count.fetch_add(1, std::memory_order_relaxed);
    pending.store(true, std::memory_order_release);
    // The engine's own thread never gets here: its calls catch every
    // exception. Should the runtime still report one of its, parking it would
    // freeze the game for good.
    if (EngineThread::isCurrent()) return;
    // Each parked thread keeps its stack: past the limit a failed thread
    // ends here instead.
    if (parked_count.fetch_add(1, std::memory_order_relaxed) < max_parked_threads) park();
    parked_count.fetch_sub(1, std::memory_order_relaxed);
    mono_thread_exit();
}

}  // namespace

void install() { mono_install_unhandled_exception_hook(onUnhandledException, nullptr); }

uint64_t failureCount() { return failure_count.load(std::memory_order_relaxed); }
uint64_t parkedThreads() { return std::min<uint64_t>(parked_count.load(std::memory_order_relaxed), max_parked_threads); }

void raisePending() {
    if (!pending.load(std::memory_order_acquire)) [[likely]]
        return;
    Failure failure;
    uint64_t unqueued = 0;
    {
        const std::lock_guard hold(failures_lock);
        failure = std::move(failures.front());
        failures.pop_front();
        unqueued = std::exchange(untold, 0);
        pending.store(!failures.empty(), std::memory_order_release);
    }
    std::string message = _pelko_format("unhandled exception on thread %s", 1, failure.thread.c_str());
    if (failure.more_like_it > 0)
        message += _pelko_format(" (and %llu more like it)", 1, static_cast<unsigned long long>(failure.more_like_it));
    if (unqueued > 0)
        message += _pelko_format(" (%llu more failures of game threads came while too many waited, and are not shown)",
                                 1, static_cast<unsigned long long>(unqueued));
    PELKO_THROW(Mono::ManagedException_, message, std::move(failure.description));
}

}  // namespace pelko::threadFailures
