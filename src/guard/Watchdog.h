#pragma once

#include <mono/metadata/appdomain.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace pelko {

// Watches the engine's thread while it runs game code (an update pass,
// attaching a component). A call that hasn't returned within the limit is
// interrupted: the runtime raises a ThreadAbortException in it, which the
// engine reports like any failure of the game's code. Where the runtime
// can't (code in a finally block, a native wait that ignores it) the engine
// thread's managed stack is written to standard error, once per stuck call.
//
// The limit is 5 s, or the seconds in the environment variable
// PELKO_WATCHDOG_SECONDS; 0 turns the watchdog off.
class Watchdog {
public:
    static constexpr double default_limit_seconds = 5.0;

    // On the engine's thread, once the runtime runs in `domain`.
    explicit Watchdog(MonoDomain* domain);
    ~Watchdog();

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The engine's thread is in game code while one lives; nested ones
    // (game code calling the engine that calls game code) are one call.
    class Watch {
    public:
        explicit Watch(Watchdog& watchdog);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        Watchdog& watchdog;
    };

    int64_t limitNs() const { return limit_ns; }

private:
    void run();
    void interrupt(uint64_t call);
    void printEngineStack();
    static int installStackSignal();

    MonoDomain* const domain;
    const int64_t limit_ns;
    // The engine's managed Thread, held for the abort.
    uint32_t engine_thread = 0;
    pthread_t engine_pthread{};
    int stack_signal = 0;
    // Engine thread only.
    int depth = 0;
    uint64_t calls = 0;
    // The call being watched, as its number times two, 0 while none is;
    // the lowest bit is set once the watchdog has chosen to abort it. A
    // call costs two stores and no clock: the watchdog times a call from
    // when it first sees it, so it interrupts one at most a poll late.
    static constexpr uint64_t aborting = 1;
    std::atomic<uint64_t> watched_call{0};
    // Held by the watchdog while it aborts a call, so that a call that
    // returned as the abort came waits until it can cancel it.
    std::mutex call_lock;

    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

}  // namespace pelko
