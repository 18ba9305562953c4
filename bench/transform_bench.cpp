// What reading and writing a game object's Transform costs a C# update: the
// Transform's fields are the native transform in the game object's pool
// slot, read and written in place. Over 65536 game objects, each with one
// component, side by side with the same update on a plain managed field:
//   pass: the engine's update pass (Engine::updateGameObjects);
//   loop: a C# loop calling the components' Update, which leaves out the
//         engine's native call per game object;
//   alternating: both loop updates in turns in one run, the field updates
//         on components of their own, so the difference is measured on one
//         machine state.
// And the transform update on objects with one parent each (32768 pairs,
// which fill the pool): "child" moves the child, whose new position goes
// through its parent's frame; "parent" moves the parent, which carries its
// child along.
// One managed runtime per process: the program shares one Engine. Run it
// from the run directory.
#include <benchmark/benchmark.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "SideBySideReporter.h"
#include "mono/Assembly.h"
#include "mono/mono.h"

namespace {

using pelko::bench::SideBySideReporter;

constexpr double frame_seconds = 1.0 / 60.0;
constexpr uint32_t objects = 65536;

struct Bench {
    pelko::Engine engine;
    Mono::Method<void(int)> reset;
    Mono::Method<void(MonoObject*)> add;
    Mono::Method<void(int)> make_fields;
    Mono::Method<void(double)> run_attached;
    Mono::Method<void(double)> run_fields;
    Mono::Method<void(MonoObject*, MonoObject*)> adopt;
    std::string component;  // of every game object now
};

std::unique_ptr<Bench> bench;

void emptyPool() {
    auto& pool = bench->engine.game_object_pool;
    for (uint32_t index = 0; index < pool.getCapacity(); ++index) {
        bench->engine.world.remove(index);
        pool.erase(index);
    }
}

// Fills the pool with game objects that each have one `component` and
// hands their components to the C# loop.
void prepare(const std::string& component) {
    if (bench->component == component) return;
    emptyPool();
    auto& pool = bench->engine.game_object_pool;
    for (uint32_t i = 0; i < objects; ++i) {
        pelko::game::GameObject& object = bench->engine.createGameObject();
        if (!bench->engine.tryCreateComponent(object, component)) {
            std::fprintf(stderr, "can't attach %s\n", component.c_str());
            std::exit(1);
        }
    }
    bench->reset(nullptr, static_cast<int>(objects));
    for (pelko::game::GameObject& object : pool) bench->add(nullptr, object.getManagedObject());
    bench->component = component;
    // Every object settled in the old generation, so that no run pays for a
    // collection the set-up left behind.
    mono_gc_collect(mono_gc_max_generation());
}

void perObject(benchmark::State& state, uint32_t count = objects) {
    state.counters[SideBySideReporter::per_counter] = count;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// Pairs of a parent and its one child, the child moving ("child") or the
// parent ("parent"); the C# loop gets the moving ones.
void prepareFamilies(const std::string& moving) {
    if (bench->component == moving) return;
    emptyPool();
    bench->reset(nullptr, static_cast<int>(objects / 2));
    for (uint32_t i = 0; i < objects / 2; ++i) {
        pelko::game::GameObject& parent = bench->engine.createGameObject();
        pelko::game::GameObject& child = bench->engine.createGameObject();
        pelko::game::GameObject& mover = moving == "child" ? child : parent;
        if (!bench->engine.tryCreateComponent(mover, "PelkoBench.MovesTransform")) {
            std::fprintf(stderr, "can't attach PelkoBench.MovesTransform\n");
            std::exit(1);
        }
        bench->adopt(nullptr, child.getManagedObject(), parent.getManagedObject());
        bench->add(nullptr, mover.getManagedObject());
    }
    bench->component = moving;
    mono_gc_collect(mono_gc_max_generation());
}

void familyPass(benchmark::State& state, const std::string& moving) {
    prepareFamilies(moving);
    for (auto _ : state) bench->engine.updateGameObjects(frame_seconds);
    perObject(state, objects / 2);
}

void familyLoop(benchmark::State& state, const std::string& moving) {
    prepareFamilies(moving);
    for (auto _ : state) bench->run_attached(nullptr, frame_seconds);
    perObject(state, objects / 2);
}

void pass(benchmark::State& state, const std::string& component) {
    prepare(component);
    for (auto _ : state) bench->engine.updateGameObjects(frame_seconds);
    perObject(state);
}

void loop(benchmark::State& state, const std::string& component) {
    prepare(component);
    for (auto _ : state) bench->run_attached(nullptr, frame_seconds);
    perObject(state);
}

int64_t nowNsec() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Transform and field loops in turns; which one goes first flips every
// iteration.
void alternating(benchmark::State& state) {
    prepare("PelkoBench.MovesTransform");
    int64_t transform_sum = 0, field_sum = 0;
    bool transform_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool transform_turn = (turn == 0) == transform_first;
            const int64_t start = nowNsec();
            if (transform_turn) bench->run_attached(nullptr, frame_seconds);
            else bench->run_fields(nullptr, frame_seconds);
            (transform_turn ? transform_sum : field_sum) += nowNsec() - start;
        }
        transform_first = !transform_first;
    }
    const double updates = static_cast<double>(state.iterations()) * objects;
    state.counters["field_ns"] = static_cast<double>(field_sum) / updates;
    state.counters["transform_ns"] = static_cast<double>(transform_sum) / updates;
    state.counters["difference_ns"] = static_cast<double>(transform_sum - field_sum) / updates;
}

void registerAll() {
    const std::string n = std::to_string(objects);
    // Grouped by component, so that the pool is filled twice only.
    for (const char* variant : {"field", "transform"}) {
        const std::string component = std::string(variant) == "field" ? "PelkoBench.MovesField"
                                                                       : "PelkoBench.MovesTransform";
        benchmark::RegisterBenchmark(("pass/" + std::string(variant) + "/" + n).c_str(), pass, component);
        benchmark::RegisterBenchmark(("loop/" + std::string(variant) + "/" + n).c_str(), loop, component);
    }
    benchmark::RegisterBenchmark(("alternating/" + n).c_str(), alternating);
    // Last: they leave the pool to themselves.
    const std::string pairs = std::to_string(objects / 2);
    for (const char* moving : {"child", "parent"}) {
        benchmark::RegisterBenchmark(("pass/" + std::string(moving) + "/" + pairs).c_str(), familyPass,
                                     std::string(moving));
        benchmark::RegisterBenchmark(("loop/" + std::string(moving) + "/" + pairs).c_str(), familyLoop,
                                     std::string(moving));
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench = std::make_unique<Bench>();
    bench->engine.init();
    auto assembly = bench->engine.runtime.loadAssembly("TransformBench.dll");
    MonoClass* loops = assembly->getClass("PelkoBench", "TransformLoops");
    bench->reset = {loops, "Reset"};
    bench->add = {loops, "Add"};
    bench->make_fields = {loops, "MakeFields"};
    bench->run_attached = {loops, "RunAttached"};
    bench->run_fields = {loops, "RunFields"};
    bench->adopt = {loops, "Adopt"};
    bench->make_fields(nullptr, static_cast<int>(objects));

    registerAll();
    const int status = pelko::bench::runWithTables(
        argc, argv,
        {{"pass", "game object", {"field", "transform", "child", "parent"}},
         {"loop", "game object", {"field", "transform", "child", "parent"}}},
        {{"alternating",
          "C# loops of field and transform updates in turns over 65536 each (ns per update; transform - field)",
          {"field_ns", "transform_ns", "difference_ns"}}});
    // The pool frees every handle while the runtime still runs.
    bench.reset();
    return status;
}
