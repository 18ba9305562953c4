// The per-frame update pass over game objects whose managed update has
// nothing to do (no components), side by side with
//   floor:   a bare loop of mono_gchandle_get_target and mono_runtime_invoke
//            over the same handles, the calls the pass can't do without;
//   managed: a C# loop that calls the same InvokeUpdate on the same objects.
// Plus the two runtime calls on their own. The thread suspend policy of the
// runtime is what the environment of this process (MONO_THREADS_SUSPEND) and
// pelko's runtime start-up make it; the first line printed names it.
//
// One managed runtime per process: the whole program shares one Engine,
// built in main. Run it from the run directory.
#include <benchmark/benchmark.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "SideBySideReporter.h"
#include "mono/Assembly.h"
#include "mono/mono.h"

namespace {

using pelko::bench::SideBySideReporter;

constexpr double frame_seconds = 1.0 / 60.0;

struct Bench {
    pelko::Engine engine;
    Mono::Method<void(int)> managed_reset;
    Mono::Method<void(MonoObject*)> managed_add;
    Mono::Method<void(double)> managed_run;
    std::vector<uint32_t> handles;  // of the used slots, in slot order
    uint32_t objects = 0;
};

std::unique_ptr<Bench> bench;

uint32_t usedSlots() {
    uint32_t used = 0;
    for (auto it = bench->engine.game_object_pool.begin(); it != bench->engine.game_object_pool.end(); ++it) ++used;
    return used;
}

// Leaves exactly `count` game objects in the pool, in its lowest slots (the
// way the engine fills it), and hands the same objects to the floor and to
// the managed loop. Any order of benchmarks works, so runs may be
// interleaved.
void prepare(uint32_t count) {
    if (bench->objects == count) return;
    auto& pool = bench->engine.game_object_pool;
    for (uint32_t index = count; index < pool.getCapacity(); ++index) pool.erase(index);
    for (uint32_t used = usedSlots(); used < count; ++used) bench->engine.createGameObject();

    bench->handles.clear();
    bench->managed_reset(nullptr, static_cast<int>(count));
    for (auto& object : pool) {
        bench->handles.push_back(object.getGCHandle());
        bench->managed_add(nullptr, object.getManagedObject());
    }
    bench->objects = count;
    // Every object settled in the old generation, so that no pass pays for
    // a collection the set-up left behind.
    mono_gc_collect(mono_gc_max_generation());
}

void perObject(benchmark::State& state, uint32_t count) {
    state.counters[SideBySideReporter::per_counter] = count;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// The floor: what any update pass has to call for each object.
bool floorPass(MonoMethod* update, const std::vector<uint32_t>& handles) {
    for (const uint32_t handle : handles) {
        MonoObject* target = mono_gchandle_get_target(handle);
        double delta = frame_seconds;
        void* params[] = {&delta, nullptr};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(update, target, params, &exception);
        if (exception != nullptr) return false;
    }
    return true;
}

void engineUpdate(benchmark::State& state, uint32_t count) {
    prepare(count);
    for (auto _ : state) bench->engine.updateGameObjects(frame_seconds);
    perObject(state, count);
}

void floorUpdate(benchmark::State& state, uint32_t count) {
    prepare(count);
    MonoMethod* const update = bench->engine.game_object_invoke_update.method_ptr;
    for (auto _ : state) {
        if (!floorPass(update, bench->handles)) {
            state.SkipWithError("InvokeUpdate threw");
            return;
        }
    }
    perObject(state, count);
}

void managedUpdate(benchmark::State& state, uint32_t count) {
    prepare(count);
    for (auto _ : state) bench->managed_run(nullptr, frame_seconds);
    perObject(state, count);
}

int64_t nowNsec() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Engine and floor passes in turns over the same objects, so that both see
// the same memory layout and the same load on the machine; which one goes
// first flips every iteration. Reported: the ratio of the summed times and
// the ratio of the fastest pass of each.
void engineAlternatingWithFloor(benchmark::State& state, uint32_t count) {
    prepare(count);
    MonoMethod* const update = bench->engine.game_object_invoke_update.method_ptr;
    int64_t engine_sum = 0, floor_sum = 0;
    int64_t engine_fastest = INT64_MAX, floor_fastest = INT64_MAX;
    bool engine_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool engine_turn = (turn == 0) == engine_first;
            const int64_t start = nowNsec();
            if (engine_turn) {
                bench->engine.updateGameObjects(frame_seconds);
            } else if (!floorPass(update, bench->handles)) {
                state.SkipWithError("InvokeUpdate threw");
                return;
            }
            const int64_t spent = nowNsec() - start;
            (engine_turn ? engine_sum : floor_sum) += spent;
            int64_t& fastest = engine_turn ? engine_fastest : floor_fastest;
            if (spent < fastest) fastest = spent;
        }
        engine_first = !engine_first;
    }
    const double objects = static_cast<double>(state.iterations()) * count;
    state.counters["engine_ns"] = static_cast<double>(engine_sum) / objects;
    state.counters["floor_ns"] = static_cast<double>(floor_sum) / objects;
    state.counters["ratio"] = static_cast<double>(engine_sum) / static_cast<double>(floor_sum);
    state.counters["ratio_fastest"] = static_cast<double>(engine_fastest) / static_cast<double>(floor_fastest);
    state.counters["engine_pass_us"] = static_cast<double>(engine_sum) / static_cast<double>(state.iterations()) / 1e3;
}

void getTarget(benchmark::State& state, uint32_t count) {
    prepare(count);
    const std::vector<uint32_t>& handles = bench->handles;
    for (auto _ : state)
        for (const uint32_t handle : handles) benchmark::DoNotOptimize(mono_gchandle_get_target(handle));
    perObject(state, count);
}

// One object's InvokeUpdate, its target fetched once: the invocation without
// the lookup.
void runtimeInvoke(benchmark::State& state, uint32_t count) {
    prepare(count);
    MonoMethod* const update = bench->engine.game_object_invoke_update.method_ptr;
    MonoObject* target = mono_gchandle_get_target(bench->handles.front());
    for (auto _ : state) {
        for (uint32_t i = 0; i < count; ++i) {
            double delta = frame_seconds;
            void* params[] = {&delta, nullptr};
            MonoObject* exception = nullptr;
            mono_runtime_invoke(update, target, params, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    perObject(state, count);
}

void registerAll() {
    for (const uint32_t count : {1u, 1024u, 65536u}) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("update/floor/" + n).c_str(), floorUpdate, count);
        benchmark::RegisterBenchmark(("update/engine/" + n).c_str(), engineUpdate, count);
        benchmark::RegisterBenchmark(("update/managed/" + n).c_str(), managedUpdate, count);
        benchmark::RegisterBenchmark(("alternating/" + n).c_str(), engineAlternatingWithFloor, count);
    }
    for (const uint32_t count : {1024u, 65536u}) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("calls/get_target/" + n).c_str(), getTarget, count);
        benchmark::RegisterBenchmark(("calls/runtime_invoke/" + n).c_str(), runtimeInvoke, count);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* asked = std::getenv("MONO_THREADS_SUSPEND");
    const std::string asked_policy = asked ? asked : "";
    bench = std::make_unique<Bench>();
    bench->engine.init();
    auto assembly = bench->engine.runtime.loadAssembly("PelkoBench.dll");
    MonoClass* loop = assembly->getClass("PelkoBench", "UpdateLoop");
    bench->managed_reset = {loop, "Reset"};
    bench->managed_add = {loop, "Add"};
    bench->managed_run = {loop, "Run"};
    // Read again after the runtime started: pelko may have chosen a policy.
    const char* chosen = std::getenv("MONO_THREADS_SUSPEND");
    std::printf("thread suspend policy: %s%s\n", chosen ? chosen : "the runtime's default (hybrid on Debian 12)",
                chosen && asked_policy.empty() ? " (chosen by pelko's runtime start-up)" : "");
    std::fflush(stdout);

    registerAll();
    const int status = pelko::bench::runWithTables(
        argc, argv,
        {{"update", "game object", {"floor", "engine", "managed"}},
         {"calls", "call", {"get_target", "runtime_invoke"}, false}},
        {{"alternating",
          "engine and floor in alternating passes over the same objects (ns per game object, ratios engine / "
          "floor, microseconds per engine pass)",
          {"engine_ns", "floor_ns", "ratio", "ratio_fastest", "engine_pass_us"}}});
    // The pool frees every handle while the runtime still runs.
    bench.reset();
    return status;
}
