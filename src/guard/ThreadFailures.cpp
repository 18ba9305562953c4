#include "guard/ThreadFailures.h"

#include <mono/metadata/exception.h>
#include <mono/metadata/threads.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "common/pelko_format.h"
#include "guard/EngineThread.h"
#include "mono/ManagedException.h"
#include "mono/mono.h"

namespace pelko::threadFailures {

namespace {

struct Failure {
    std::string thread;
    std::string description;
};

std::mutex failures_lock;
std::deque<Failure> failures;
// Read once per frame without the lock.
std::atomic<bool> pending{false};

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

// The runtime calls this on the thread the exception ended, and expects it
// not to return.
void onUnhandledException(MonoObject* exception, void*) {
    // The runtime has written it to standard error already.
    std::string description = Mono::describeManagedException(exception);
    {
        const std::lock_guard hold(failures_lock);
        failures.push_back({nameOfCurrentThread(), std::move(description)});
    }
    pending.store(true, std::memory_order_release);
    // The engine's own thread never gets here: its calls catch every
    // exception. Should the runtime still report one of its, parking it would
    // freeze the game for good.
    if (EngineThread::isCurrent()) return;
    park();
}

}  // namespace

void install() { mono_install_unhandled_exception_hook(onUnhandledException, nullptr); }

void raisePending() {
    if (!pending.load(std::memory_order_acquire)) [[likely]]
        return;
    Failure failure;
    {
        const std::lock_guard hold(failures_lock);
        failure = std::move(failures.front());
        failures.pop_front();
        pending.store(!failures.empty(), std::memory_order_release);
    }
    PELKO_THROW(Mono::ManagedException_,
                _pelko_format("unhandled exception on thread %s", 1, failure.thread.c_str()),
                std::move(failure.description));
}

}  // namespace pelko::threadFailures
