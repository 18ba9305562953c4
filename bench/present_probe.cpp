// Preloaded into pelko by the start-up benchmark (LD_PRELOAD), never linked
// into pelko itself. It wraps SDL_RenderPresent and, after every present,
// writes one fixed-size record to the descriptor named by
// PELKO_PRESENT_PROBE_FD: when the present returned and how much CPU time the
// process and its main thread had used by then. Without that variable it
// only forwards the call.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "PresentRecord.h"

namespace {

using PresentFunction = void (*)(SDL_Renderer*);

int64_t clockNsec(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Probe {
    PresentFunction present = nullptr;
    int fd = -1;
    uint64_t frame = 0;

    Probe() {
        present = reinterpret_cast<PresentFunction>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
        if (const char* text = std::getenv("PELKO_PRESENT_PROBE_FD")) fd = std::atoi(text);
    }

    void record() {
        if (fd < 0) return;
        const pelko::bench::PresentRecord entry{++frame, clockNsec(CLOCK_MONOTONIC),
                                                clockNsec(CLOCK_PROCESS_CPUTIME_ID),
                                                clockNsec(CLOCK_THREAD_CPUTIME_ID)};
        const char* bytes = reinterpret_cast<const char*>(&entry);
        size_t left = sizeof entry;
        while (left > 0) {
            const ssize_t written = write(fd, bytes, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                fd = -1;  // the benchmark went away; pelko goes on
                return;
            }
            bytes += written;
            left -= static_cast<size_t>(written);
        }
    }
};

Probe& probe() {
    static Probe instance;
    return instance;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    Probe& p = probe();
    if (p.present != nullptr) p.present(renderer);
    p.record();
}
