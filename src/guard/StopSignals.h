#pragma once

#include <atomic>
#include <thread>

namespace pelko {

// SIGTERM and SIGINT end pelko as closing its window does: the frame loop
// gets a quit. A loop that hasn't ended 3 s after the signal (game code
// stuck on the engine's thread), or a second signal, ends the process at
// once with one line on standard error and the status 128 + the signal's
// number, as a shell reports a process the signal ended.
//
// Built first in main, before any other thread starts: the signals are
// blocked in every thread and taken by a thread of its own.
class StopSignals {
public:
    static constexpr int grace_seconds = 3;

    StopSignals();
    ~StopSignals();

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The frame loop has ended: the grace no longer runs out.
    void loopEnded();

private:
    void run();

    int signal_fd = -1;
    int wake_fd = -1;
    std::atomic<bool> loop_ended{false};
    std::thread thread;
};

}  // namespace pelko
