/*
 * Turns the kernel's queue of file events for one folder into a yes or no for each look. The
 * constructor sets up the descriptor and its watch, and changed() empties the queue, keeps the
 * events whose names are listed and holds the answer back until they pause. A descriptor of -1
 * stands for no events and switches changed() to a timer.
 */
#include "reload/DirectoryEvents.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "common/time.h"

namespace pelko::reload {

namespace {

// Everything that gives a name a new file or takes it away; a new build
// comes by rename, a hand-made copy by a write.
constexpr uint32_t watched_events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

}  // namespace

DirectoryEvents::DirectoryEvents(const std::string& folder, std::vector<std::string> watched_names,
                                 std::vector<std::string> watched_final_names, int64_t settle)
    : names(std::move(watched_names)), final_names(std::move(watched_final_names)), settle_ns(settle) {
    descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) return;
    if (inotify_add_watch(descriptor, folder.c_str(), watched_events) < 0) {
        close(descriptor);
        descriptor = -1;
    }
}

DirectoryEvents::~DirectoryEvents() {
    if (descriptor >= 0) close(descriptor);
}

// The watch belongs to the descriptor, so it survives the move. The source is left at -1, so its
// destructor closes nothing and its changed() goes by the clock.
DirectoryEvents::DirectoryEvents(DirectoryEvents&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)),
      names(std::move(other.names)),
      final_names(std::move(other.final_names)),
      settle_ns(other.settle_ns),
      last_was_final(other.last_was_final),
      last_event_ns(other.last_event_ns),
      next_fallback_ns(other.next_fallback_ns) {}

DirectoryEvents& DirectoryEvents::operator=(DirectoryEvents&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        names = std::move(other.names);
        final_names = std::move(other.final_names);
        settle_ns = other.settle_ns;
        last_was_final = other.last_was_final;
        last_event_ns = other.last_event_ns;
        next_fallback_ns = other.next_fallback_ns;
    }
    return *this;
}

bool DirectoryEvents::changed() {
    if (descriptor < 0) {
        const int64_t now = getMonotonicTimeNsec();
        if (now < next_fallback_ns) return false;
        next_fallback_ns = now + fallback_interval_ns;
        return true;
    }
    bool named = false;
    // Room for 16 events with the longest names; read fails when not even the next event fits.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t length = read(descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        // The descriptor doesn't block, so an empty queue ends the loop with EAGAIN.
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each event is followed by len bytes of padded name, so the step varies.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Events were lost: any name may have changed.
            if ((event->mask & IN_Q_OVERFLOW) != 0) named = true;
            if (event->len == 0) continue;
            const char* name = event->name;
            const auto is_name = [name](const std::string& n) { return n == name; };
            if (std::any_of(final_names.begin(), final_names.end(), is_name)) {
                named = true;
                last_was_final = true;
            } else if (std::any_of(names.begin(), names.end(), is_name)) {
                named = true;
                last_was_final = false;
            }
        }
    }
    const int64_t now = getMonotonicTimeNsec();
    if (named) last_event_ns = now;
    // The pause counts from the look that read the event. With a settle time of 100 ms, names read
    // at 0 and 60 ms are told by the first look from 160 ms on; until then last_event_ns keeps the
    // change pending.
    if (last_event_ns == 0 || (!last_was_final && now - last_event_ns < settle_ns)) return false;
    last_event_ns = 0;
    return true;
}

}  // namespace pelko::reload
