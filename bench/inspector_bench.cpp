// Whole frames of the engine's loop with 65536 game objects, each with a
// Pelko.ExampleComponent to update and a SpriteRenderer without an image
// (which draws nothing, so that the frames are the engine's and not the
// software rasteriser's), with the inspector's windows closed and open:
//   closed:          both windows closed, as a game runs;
//   scene:           "Scene" open, the list unfiltered;
//   scene_filtered:  "Scene" open, filtered by "example", which every
//                    object matches;
//   scene_selected:  "Scene" open with one object selected, its transform,
//                    sprite and component shown, and "Stats" beside it.
// Per frame: the wall time and the CPU time of the engine's thread. Run it
// from the run directory under an X server.
#include <benchmark/benchmark.h>
#include <mono/metadata/mono-gc.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "SideBySideReporter.h"
#include "resources/resources.h"

namespace {

constexpr uint32_t game_objects = 65536;

std::unique_ptr<pelko::Engine> engine;

int64_t nowNsec() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t threadCpuNsec() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void frame() {
    bool running = true;
    engine->main_window.pollEvents(&running);
    engine->tryDrawFrame(1.0 / 60.0);
}

enum class Shown { closed, scene, scene_filtered, scene_selected };

void frames(benchmark::State& state, Shown shown) {
    pelko::gui::InspectorControls& controls = engine->main_window.inspector_controls;
    pelko::gui::SceneWindowState& scene = engine->inspector.sceneState();
    controls.show_scene_window = shown != Shown::closed;
    controls.show_stats_window = shown == Shown::scene_selected;
    std::strcpy(scene.filter, shown == Shown::scene_filtered ? "example" : "");
    scene.select(shown == Shown::scene_selected ? pelko::gui::ObjectRef{4242, engine->game_object_pool.get(4242).id}
                                                : pelko::gui::ObjectRef{});
    // Warm: the filter's names are read once for every object, the
    // windows laid out.
    for (int i = 0; i < 10; ++i) frame();
    mono_gc_collect(mono_gc_max_generation());

    int64_t wall = 0, main_cpu = 0;
    for (auto _ : state) {
        const int64_t start = nowNsec();
        const int64_t cpu_start = threadCpuNsec();
        frame();
        main_cpu += threadCpuNsec() - cpu_start;
        const int64_t spent = nowNsec() - start;
        wall += spent;
        state.SetIterationTime(static_cast<double>(spent) / 1e9);
    }
    if (shown != Shown::closed && engine->inspector.sceneState().slots.size() != game_objects)
        state.SkipWithError("the list does not hold every game object");
    const auto per_frame_ms = [&](int64_t total) {
        return static_cast<double>(total) / static_cast<double>(state.iterations()) / 1e6;
    };
    state.counters["wall_ms"] = per_frame_ms(wall);
    state.counters["main_thread_cpu_ms"] = per_frame_ms(main_cpu);
}

}  // namespace

int main(int argc, char** argv) {
    pelko::resources::init();
    engine = std::make_unique<pelko::Engine>();
    engine->init();
    for (uint32_t i = 0; i < game_objects; ++i) {
        pelko::game::GameObject& object = engine->createGameObject();
        if (!engine->tryCreateComponent(object, "Pelko.ExampleComponent") ||
            !engine->tryCreateComponent(object, "Pelko.SpriteRenderer")) {
            std::fprintf(stderr, "inspector_bench: can't attach the components\n");
            return 1;
        }
        object.transform.position = {static_cast<float>(i % 1280), static_cast<float>(i / 1280 % 720)};
    }
    engine->openMainWindow("pelko");
    ImGui::GetIO().IniFilename = nullptr;
    SDL_RenderSetVSync(engine->main_window.sdl_renderer, 0);

    const std::pair<const char*, Shown> variants[] = {{"frame/closed", Shown::closed},
                                                      {"frame/scene", Shown::scene},
                                                      {"frame/scene_filtered", Shown::scene_filtered},
                                                      {"frame/scene_selected", Shown::scene_selected}};
    for (const auto& [name, shown] : variants)
        benchmark::RegisterBenchmark(name, frames, shown)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
    const int status = pelko::bench::runWithTables(
        argc, argv, {},
        {{"frame", "whole frames with 65536 game objects (ms per frame)", {"wall_ms", "main_thread_cpu_ms"}}});
    engine->closeMainWindow();
    engine.reset();
    return status;
}
