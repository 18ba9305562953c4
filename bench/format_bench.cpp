// _pelko_format against the C library's snprintf on the engine's own
// messages. Both sides end with a std::string, which is what a throw site
// needs, and both take the format the way the call sites write it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "SideBySideReporter.h"
#include "common/pelko_format.h"

namespace {

template <typename... Args>
std::string snprintfString(const char* format, Args... args) {
    // Formats on the stack first, then copies into the string that is returned.
    char text[256];
    const int length = std::snprintf(text, sizeof text, format, args...);
    return std::string(text, static_cast<size_t>(length));
}

// The string is built and destroyed inside the timed loop, so the cost of any allocation counts
// for both variants. The lambda holds its own copy of make, because it runs long after this
// function has returned.
template <typename Make>
void registerVariant(const std::string& variant, const std::string& case_name, Make make) {
    benchmark::RegisterBenchmark(("format/" + variant + "/" + case_name).c_str(), [make](benchmark::State& state) {
        for (auto _ : state) {
            std::string text = make();
            // Together these two make the compiler treat the characters as read, so it can't drop
            // the formatting.
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
    });
}

// Registers both variants under the same case name, which puts them in one row of the table.
template <typename Pelko, typename Libc>
void registerCase(const std::string& case_name, Pelko pelko, Libc libc) {
    registerVariant("snprintf", case_name, libc);
    registerVariant("pelko_format", case_name, pelko);
}

// In each _pelko_format call the number after the format equals the count of values that follow,
// so the two must change together.
void registerAll() {
    registerCase(
        "resource_name", [] { return _pelko_format("can't find resource '%s'", 1, "tutel.png"); },
        [] { return snprintfString("can't find resource '%s'", "tutel.png"); });
    registerCase(
        "class_name", [] { return _pelko_format("can't get class '%s.%s'", 2, "Pelko", "GameObject"); },
        [] { return snprintfString("can't get class '%s.%s'", "Pelko", "GameObject"); });
    registerCase(
        "method_and_class",
        [] { return _pelko_format("can't get method '%s' from class '%s'", 2, "InvokeUpdate", "GameObject"); },
        [] { return snprintfString("can't get method '%s' from class '%s'", "InvokeUpdate", "GameObject"); });
    registerCase(
        "component_name",
        [] { return _pelko_format("couldn't create component '%s'", 1, "Pelko.ExampleComponent"); },
        [] { return snprintfString("couldn't create component '%s'", "Pelko.ExampleComponent"); });
    // The one case with numbers instead of strings; the u suffixes match %u.
    registerCase(
        "sdl_version", [] { return _pelko_format("SDL version: %u.%u.%u\n", 3, 2u, 26u, 5u); },
        [] { return snprintfString("SDL version: %u.%u.%u\n", 2u, 26u, 5u); });
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    // The group and variant strings must equal those in the registered names. snprintf comes first
    // and is the baseline, so a ratio below 1 means pelko_format took less time.
    return pelko::bench::runWithTables(argc, argv, {{"format", "message", {"snprintf", "pelko_format"}}});
}
