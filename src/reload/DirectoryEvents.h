#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelko::reload {

// Tells whether files of given names in one folder were written, moved in or
// out, or removed since the last look, from the kernel's file events
// (inotify): a look is one read that returns at once, so a folder where
// nothing happens costs nothing. Events closer together than `settle_ns`
// are one change, told once they pause, or at once when the last one named
// one of `final_names`: a build moves its files in one after the other, and
// one of them always last. Where the events can't be had (the
// system's limit of inotify instances, a folder that can't be watched), every
// look after `fallback_interval_ns` says yes, and the caller looks at the
// files itself as it would without events.
class DirectoryEvents {
public:
    static constexpr int64_t fallback_interval_ns = 100'000'000;

    DirectoryEvents() = default;
    DirectoryEvents(const std::string& folder, std::vector<std::string> names, std::vector<std::string> final_names,
                    int64_t settle_ns);
    ~DirectoryEvents();

    DirectoryEvents(const DirectoryEvents&) = delete;
    DirectoryEvents& operator=(const DirectoryEvents&) = delete;
    DirectoryEvents(DirectoryEvents&& other) noexcept;
    DirectoryEvents& operator=(DirectoryEvents&& other) noexcept;

    // True when one of the names may have changed since the last call.
    bool changed();
    // False when the events couldn't be had and changed() goes by the clock.
    bool onEvents() const { return descriptor >= 0; }

private:
    int descriptor = -1;
    std::vector<std::string> names;
    std::vector<std::string> final_names;
    int64_t settle_ns = 0;
    bool last_was_final = false;
    // When the last event of a change not told yet came, 0 without one.
    int64_t last_event_ns = 0;
    int64_t next_fallback_ns = 0;
};

}  // namespace pelko::reload
