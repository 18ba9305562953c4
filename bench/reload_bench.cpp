// The time of a hot reload that carries a scene over, for scenes of 100,
// 1,000 and 10,000 game objects, each with a component of eight fields (a
// game project's layout: the game's Game.dll beside the API's Pelko.dll).
// Prints, for each size, the median and the fastest of a few reloads, as
// GameReload times them ("reloaded game in N ms" is the same figure), and
// the time per object. Run it from the run directory; it makes a run
// directory of its own in /tmp and needs no window.
#include <mono/metadata/object.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "mono/Assembly.h"
#include "mono/mono.h"
#include "resources/resources.h"

namespace {

namespace fs = std::filesystem;

constexpr int reloads_per_size = 5;

MonoObject* entryComponent(pelko::Engine& engine) {
    const Mono::Method<MonoObject*(MonoObject*, int)> component_at(
        engine.engine_assembly->getClass("Pelko", "Inspection"), "ComponentAt");
    return component_at(nullptr, engine.game_object_pool.get(0).getManagedObject(), 0);
}

void callEntry(pelko::Engine& engine, const char* name, int count) {
    MonoObject* entry = entryComponent(engine);
    const Mono::Method<void(int)> make(mono_object_get_class(entry), name);
    make(entry, count);
}

void callEntry(pelko::Engine& engine, const char* name) {
    MonoObject* entry = entryComponent(engine);
    const Mono::Method<void()> clear(mono_object_get_class(entry), name);
    clear(entry);
}

}  // namespace

int main() {
    const fs::path build_run_dir = fs::current_path();
    char name[] = "/tmp/pelko-reload-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) return 1;
    const fs::path run_dir = name;
    fs::create_directory_symlink(build_run_dir / "mono-libs", run_dir / "mono-libs");
    fs::copy_file(build_run_dir.parent_path() / "api" / "Pelko.dll", run_dir / "Pelko.dll");
    fs::copy_file(build_run_dir / "reload_bench_game" / "Game.dll", run_dir / "Game.dll");
    fs::current_path(run_dir);

    std::ostringstream quiet;
    std::streambuf* const out = std::cout.rdbuf(quiet.rdbuf());
    pelko::resources::init();
    auto engine = std::make_unique<pelko::Engine>();
    engine->init();
    std::string entry;
    if (!engine->game_reload.startGame(true, entry)) return 1;
    std::cout.rdbuf(out);

    std::printf("%-8s %12s %12s %14s\n", "objects", "median ms", "fastest ms", "us per object");
    for (const int count : {100, 1000, 10000}) {
        callEntry(*engine, "Make", count);
        std::vector<double> times;
        // The first reload of a size makes what the later ones reuse.
        for (int i = 0; i <= reloads_per_size; ++i) {
            std::cout.rdbuf(quiet.rdbuf());
            const bool carried = engine->game_reload.reload();
            std::cout.rdbuf(out);
            if (!carried) {
                std::fprintf(stderr, "the reload failed: %s\n", engine->game_reload.reloadFailure().c_str());
                return 1;
            }
            if (i > 0) times.push_back(static_cast<double>(engine->game_reload.last_reload_ns) / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%-8d %12.1f %12.1f %14.1f\n", count, median, times.front(), median * 1000.0 / count);
        callEntry(*engine, "Clear");
    }
    fs::current_path(build_run_dir);
    fs::remove_all(run_dir);
    return 0;
}
