#include "guard/Watchdog.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/log.h"
#include "common/pelko_format.h"
#include "common/time.h"
#include "mono/ThreadAbort.h"

// The runtime's own, not in its public headers: writes the calling thread's
// managed stack, starting from a signal's context.
extern "C" void mono_print_thread_dump(void* signal_context);

namespace pelko {

namespace {

constexpr const char* limit_variable = "PELKO_WATCHDOG_SECONDS";
// After an abort, how long the call has to come out before the runtime is
// taken to be unable to interrupt it.
constexpr int64_t abort_grace_ns = 1000000000;
constexpr auto poll_interval = std::chrono::milliseconds(50);

int64_t limitFromEnvironment() {
    const char* text = std::getenv(limit_variable);
    if (text == nullptr || *text == '\0') return static_cast<int64_t>(Watchdog::default_limit_seconds * 1e9);
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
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
    engine_thread = mono_gchandle_new(reinterpret_cast<MonoObject*>(mono_thread_current()), false);
    engine_pthread = pthread_self();
    stack_signal = installStackSignal();
    thread = std::thread([this] { run(); });
}

Watchdog::~Watchdog() {
    if (!thread.joinable()) return;
    {
        const std::lock_guard hold(lock);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
    mono_gchandle_free(engine_thread);
}

Watchdog::Watch::Watch(Watchdog& watchdog) : watchdog(watchdog) {
    // Off, there is nothing to watch for.
    if (watchdog.limit_ns == 0 || watchdog.depth++ != 0) return;
    watchdog.watched_call.store(++watchdog.calls * 2, std::memory_order_release);
}

Watchdog::Watch::~Watch() {
    if (watchdog.limit_ns == 0 || --watchdog.depth != 0) return;
    const uint64_t call = watchdog.watched_call.exchange(0, std::memory_order_acq_rel);
    if ((call & aborting) == 0) return;
    // The watchdog chose to abort this call as it returned: once its abort
    // request is complete, it is cancelled, or it would end the next call.
    { const std::lock_guard hold(watchdog.call_lock); }
    Mono::resetAbort();
}

// The watchdog's thread stays outside the runtime: a thread the runtime
// knows is one more that every collection has to stop and start again. It
// comes in only to interrupt a call, and leaves again at once.
void Watchdog::run() {
    // The call seen last, and when it was first seen.
    uint64_t seen = 0;
    int64_t seen_at = 0;
    // The call acted on.
    uint64_t interrupted = 0;
    uint64_t dumped = 0;
    int64_t interrupted_at = 0;
    std::unique_lock hold(lock);
    while (!wake.wait_for(hold, poll_interval, [this] { return stopping; })) {
        const uint64_t call = watched_call.load(std::memory_order_acquire) & ~aborting;
        const int64_t now = getMonotonicTimeNsec();
        if (call != seen) {
            seen = call;
            seen_at = now;
            continue;
        }
        if (call == 0) continue;
        if (interrupted != call && now - seen_at >= limit_ns) {
            interrupted = call;
            interrupted_at = now;
            interrupt(call);
        } else if (interrupted == call && dumped != call && now - interrupted_at >= abort_grace_ns) {
            dumped = call;
            logFailure("the game's code on the main thread can't be interrupted; where it is:");
            printEngineStack();
        }
    }
}

void Watchdog::interrupt(uint64_t call) {
    const std::lock_guard hold(call_lock);
    // The call may have returned since it was looked at.
    uint64_t expected = call;
    if (!watched_call.compare_exchange_strong(expected, call | aborting, std::memory_order_acq_rel)) return;
    logFailure(_pelko_format("the game's code on the main thread has not returned for %f s: interrupting it", 1,
                             static_cast<double>(limit_ns) / 1e9));
    MonoThread* self = mono_thread_attach(domain);
    static MonoMethod* const abort = mono_class_get_method_from_name(mono_get_thread_class(), "Abort", 0);
    MonoObject* failure = nullptr;
    mono_runtime_invoke(abort, mono_gchandle_get_target(engine_thread), nullptr, &failure);
    mono_thread_detach(self);
}

// The engine's thread writes its own stack, from a signal that interrupts it
// where it is stuck: the runtime walks the managed frames from the signal's
// context, as it does for its own thread dumps. It writes them to standard
// output, which is for pelko's own lines; while it does, standard output is
// standard error.
void Watchdog::printEngineStack() {
    if (stack_signal != 0) pthread_kill(engine_pthread, stack_signal);
}

namespace {

void printOwnStack(int, siginfo_t*, void* context) {
    std::fflush(stdout);
    const int saved_output = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    mono_print_thread_dump(context);
    std::fflush(stdout);
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
}

}  // namespace

// A real-time signal nobody handles yet: the runtime takes some for itself
// (thread suspend, abort) the same way, while it starts.
int Watchdog::installStackSignal() {
    static const int chosen = [] {
        for (int number = SIGRTMAX; number >= SIGRTMIN; --number) {
            struct sigaction current {};
            if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction action {};
            action.sa_sigaction = printOwnStack;
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&action.sa_mask);
            if (sigaction(number, &action, nullptr) == 0) return number;
        }
        return 0;
    }();
    return chosen;
}

}  // namespace pelko
