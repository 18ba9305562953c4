#include "guard/StopSignals.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/log.h"
#include "common/time.h"

namespace pelko {

namespace {

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

[[noreturn]] void endNow(int signal_number, const char* why) {
    const std::string line = std::string(why) + " SIG" + sigabbrev_np(signal_number) + ": ending with status " +
                             std::to_string(128 + signal_number);
    logFailure(line);
    // Whatever the engine's thread is doing, nothing of it is to finish.
    _exit(128 + signal_number);
}

}  // namespace

StopSignals::StopSignals() {
    const sigset_t signals = stopSignals();
    // Threads started from here on inherit the mask, so the signals reach
    // this one's descriptor and no handler.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal_fd = signalfd(-1, &signals, SFD_CLOEXEC);
    wake_fd = eventfd(0, EFD_CLOEXEC);
    thread = std::thread([this] { run(); });
}

StopSignals::~StopSignals() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd, &one, sizeof one);
    thread.join();
    close(wake_fd);
    close(signal_fd);
}

void StopSignals::loopEnded() { loop_ended.store(true, std::memory_order_release); }

void StopSignals::run() {
    int received = 0;
    int64_t deadline = 0;
    while (true) {
        int timeout_ms = -1;
        if (received != 0 && !loop_ended.load(std::memory_order_acquire)) {
            const int64_t left = deadline - getMonotonicTimeNsec();
            if (left <= 0) endNow(received, "the frame loop hasn't ended 3 s after");
            timeout_ms = static_cast<int>(left / 1000000 + 1);
            // The loop's end is looked for now and then while the grace runs.
            if (timeout_ms > 100) timeout_ms = 100;
        }
        pollfd watched[2] = {{signal_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
        if (poll(watched, 2, timeout_ms) < 0) continue;
        if (watched[1].revents != 0) return;
        if (watched[0].revents == 0) continue;
        signalfd_siginfo info{};
        if (read(signal_fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
        const int number = static_cast<int>(info.ssi_signo);
        if (received != 0) endNow(number, "second");
        received = number;
        deadline = getMonotonicTimeNsec() + int64_t{grace_seconds} * 1000000000;
        // As the window's close button: the loop ends at its next pass.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace pelko
