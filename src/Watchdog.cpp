/*
 * Interrupts managed code that runs too long on the thread that built the Watchdog. A Watch object
 * brackets a call and publishes its start time and number through atomics, which a polling thread
 * reads. Once the limit passes, that thread requests a managed abort, and if the same watch is
 * still open after the grace period, it asks the runtime for a thread dump. The limit is read from
 * the environment once, at construction.
 */
#include "Watchdog.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>
#include <mono/utils/mono-logger.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/log.h"
#include "common/pelko_format.h"
#include "common/time.h"
#include "mono/ThreadAbort.h"

namespace pelko {

namespace {

constexpr const char* limit_variable = "PELKO_WATCHDOG_SECONDS";
// After an abort, how long the call has to come out before the runtime is
// taken to be unable to interrupt it.
constexpr int64_t abort_grace_ns = 1000000000;
constexpr auto poll_interval = std::chrono::milliseconds(50);

// Nanoseconds: "2.5" gives 2500000000, while "0" gives 0, which turns the watchdog off. Unset or
// empty text takes the default silently.
int64_t limitFromEnvironment() {
    const char* text = std::getenv(limit_variable);
    if (text == nullptr || *text == '\0') return static_cast<int64_t>(Watchdog::default_limit_seconds * 1e9);
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // Trailing text such as "5s" leaves `end` short of the terminator and is refused; the upper
    // bound keeps the product, at most 1e15, well inside int64_t.
    if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6) {
        logFailure(_pelko_format("ignoring %s='%s': not a number of seconds from 0 to 1000000; the limit is %f s", 3,
                                 limit_variable, text, Watchdog::default_limit_seconds));
        return static_cast<int64_t>(Watchdog::default_limit_seconds * 1e9);
    }
    return static_cast<int64_t>(seconds * 1e9);
}

}  // namespace

Watchdog::Watchdog(MonoDomain* domain) : domain(domain), limit_ns(limitFromEnvironment()) {
    if (limit_ns == 0) return;
    // The handle keeps the thread object alive but not pinned, so its target is looked up anew for
    // each abort.
    engine_thread = mono_gchandle_new(reinterpret_cast<MonoObject*>(mono_thread_current()), false);
    thread = std::thread([this] { run(); });
}

Watchdog::~Watchdog() {
    if (!thread.joinable()) return;
    {
        const std::lock_guard hold(lock);
        stopping = true;
    }
    // The join must come before the handle is freed, since the polling thread may still be using
    // it to abort.
    wake.notify_one();
    thread.join();
    mono_gchandle_free(engine_thread);
}

Watchdog::Watch::Watch(Watchdog& watchdog) : watchdog(watchdog) {
    // Nested watches count as part of the outermost one, whose start time stands.
    if (watchdog.depth++ != 0) return;
    // Raised before the release store below, so a poller that acquires the new start time also
    // sees its number.
    watchdog.watch_number.fetch_add(1, std::memory_order_relaxed);
    watchdog.watched_since.store(getMonotonicTimeNsec(), std::memory_order_release);
}

Watchdog::Watch::~Watch() {
    if (--watchdog.depth != 0) return;
    watchdog.watched_since.store(0, std::memory_order_release);
    // An abort that came too late for the call would hit the next one.
    if (watchdog.abort_requested.exchange(false, std::memory_order_acq_rel)) Mono::resetAbort();
}

void Watchdog::run() {
    MonoThread* self = mono_thread_attach(domain);
    uint64_t acted_on = 0;
    uint64_t dumped = 0;
    int64_t aborted_at = 0;
    std::unique_lock hold(lock);
    // A timeout returns false and polls once more; `stopping` ends the loop.
    while (!wake.wait_for(hold, poll_interval, [this] { return stopping; })) {
        const int64_t since = watched_since.load(std::memory_order_acquire);
        const uint64_t number = watch_number.load(std::memory_order_relaxed);
        if (since == 0) continue;
        const int64_t now = getMonotonicTimeNsec();
        // Each watch is aborted at most once. With a 2.5 s limit the abort comes at the first poll
        // after 2.5 s, and the dump no sooner than 1 s later.
        if (acted_on != number && now - since >= limit_ns) {
            acted_on = number;
            aborted_at = now;
            logFailure(_pelko_format("the game's code on the main thread has not returned for %f s: interrupting it",
                                     1, static_cast<double>(limit_ns) / 1e9));
            interrupt();
        } else if (acted_on == number && dumped != number && now - aborted_at >= abort_grace_ns) {
            dumped = number;
            logFailure("the game's code on the main thread can't be interrupted; where it is:");
            printEngineStack();
        }
    }
    hold.unlock();
    mono_thread_detach(self);
}

void Watchdog::interrupt() {
    static MonoMethod* const abort = mono_class_get_method_from_name(mono_get_thread_class(), "Abort", 0);
    // Set before the abort is sent, so a watch ending right after it knows to reset it.
    abort_requested.store(true, std::memory_order_release);
    MonoObject* failure = nullptr;
    mono_runtime_invoke(abort, mono_gchandle_get_target(engine_thread), nullptr, &failure);
}

// The runtime's thread dump, which its finalizer thread writes through the
// runtime's print handler, standard output by default; pelko's standard
// output is for its own lines, so the runtime's go to standard error.
void Watchdog::printEngineStack() {
    mono_trace_set_print_handler([](const char* text, mono_bool) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    });
    mono_threads_request_thread_dump();
}

}  // namespace pelko
