// The per-frame update pass (`engine`, the one managed call per pass that
// the game assembly offers) over game objects whose managed update has
// nothing to do (no components), and over game objects with one component
// whose Update adds to a field (case "65536+component"), side by side with
//   floor:       a bare loop of mono_gchandle_get_target and
//                mono_runtime_invoke over the same handles;
//   managed:     a C# loop that calls the same InvokeUpdate on the same
//                objects, or in the component case the same Update on the
//                same components;
//   thunk_floor: a bare loop of mono_gchandle_get_target and a call of
//                InvokeUpdate's unmanaged thunk, the calls a pass of one
//                call per game object can't do without;
//   per_object:  the engine's pass as it runs for a game assembly without
//                the managed pass, one thunk call per game object.
// Plus the runtime calls on their own.
//
// One managed runtime per process, and its thread suspend policy is fixed
// when it starts. Without MONO_THREADS_SUSPEND in the environment the
// program runs itself once per policy (hybrid, then preemptive) and ends
// with the update table of both; with it, it runs under that policy only.
// The first line of each run names its policy. Run it from the run
// directory.
#include <benchmark/benchmark.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "SideBySideReporter.h"
#include "mono/Assembly.h"
#include "mono/mono.h"

namespace {

using pelko::bench::SideBySideReporter;

constexpr double frame_seconds = 1.0 / 60.0;

// InvokeUpdate's native entry: the object, the frame time, where a managed
// exception goes.
using UpdateThunk = void (*)(MonoObject*, double, MonoException**);

struct Bench {
    pelko::Engine engine;
    Mono::Method<void(int)> managed_reset;
    Mono::Method<void(MonoObject*)> managed_add;
    Mono::Method<void(double)> managed_run;
    Mono::Method<void(double)> managed_run_components;
    Mono::Method<void(MonoObject*)> managed_destroy;
    UpdateThunk update_thunk = nullptr;
    std::vector<uint32_t> handles;  // of the used slots, in slot order
    uint32_t objects = 0;
    bool with_component = false;
};

// The case of game objects with one component each.
constexpr const char* component_case = "65536+component";

std::unique_ptr<Bench> bench;

uint32_t usedSlots() {
    uint32_t used = 0;
    for (auto it = bench->engine.game_object_pool.begin(); it != bench->engine.game_object_pool.end(); ++it) ++used;
    return used;
}

// Leaves exactly `count` game objects in the pool, in its lowest slots (the
// way the engine fills it), each with a Counter or all without components,
// and hands the same objects to the floor and to the managed loop. Game
// objects leave through their own Destroy, as in a game. Any order of
// benchmarks works, so runs may be interleaved.
void prepare(uint32_t count, bool with_component = false) {
    if (bench->objects == count && bench->with_component == with_component) return;
    auto& pool = bench->engine.game_object_pool;
    const uint32_t kept = bench->with_component == with_component ? count : 0;
    for (uint32_t index = pool.getNearestUsedIndex(kept); index != pelko::game::GameObjectPool::no_index;
         index = pool.getNearestUsedIndex(index + 1))
        bench->managed_destroy(nullptr, pool.get(index).getManagedObject());
    for (uint32_t used = usedSlots(); used < count; ++used) {
        pelko::game::GameObject& object = bench->engine.createGameObject();
        if (with_component && !bench->engine.tryCreateComponent(object, "PelkoBench.Counter")) std::abort();
    }

    bench->handles.clear();
    bench->managed_reset(nullptr, static_cast<int>(count));
    for (auto& object : pool) {
        bench->handles.push_back(object.getGCHandle());
        bench->managed_add(nullptr, object.getManagedObject());
    }
    bench->objects = count;
    bench->with_component = with_component;
    // Every object settled in the old generation, so that no pass pays for
    // a collection the set-up left behind.
    mono_gc_collect(mono_gc_max_generation());
}

void perObject(benchmark::State& state, uint32_t count) {
    state.counters[SideBySideReporter::per_counter] = count;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// The design's floor: the handle lookup and mono_runtime_invoke per object.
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

// The floor of a pass through the unmanaged thunk: what any such pass has to
// call for each object.
bool thunkFloorPass(UpdateThunk update, const std::vector<uint32_t>& handles) {
    for (const uint32_t handle : handles) {
        MonoException* exception = nullptr;
        update(mono_gchandle_get_target(handle), frame_seconds, &exception);
        if (exception != nullptr) return false;
    }
    return true;
}

// The engine's update pass as it runs for a game assembly without the
// managed pass, while it lives.
class PerObjectPath {
public:
    PerObjectPath() : pass(bench->engine.game_object_update_pass) { bench->engine.game_object_update_pass = {}; }
    ~PerObjectPath() { bench->engine.game_object_update_pass = pass; }
    PerObjectPath(const PerObjectPath&) = delete;
    PerObjectPath& operator=(const PerObjectPath&) = delete;

private:
    const decltype(bench->engine.game_object_update_pass) pass;
};

void engineUpdate(benchmark::State& state, uint32_t count, bool with_component) {
    prepare(count, with_component);
    for (auto _ : state) bench->engine.updateGameObjects(frame_seconds);
    perObject(state, count);
}

void perObjectUpdate(benchmark::State& state, uint32_t count, bool with_component) {
    prepare(count, with_component);
    const PerObjectPath per_object;
    for (auto _ : state) bench->engine.updateGameObjects(frame_seconds);
    perObject(state, count);
}

void floorUpdate(benchmark::State& state, uint32_t count, bool with_component) {
    prepare(count, with_component);
    MonoMethod* const update = bench->engine.game_object_invoke_update.method_ptr;
    for (auto _ : state) {
        if (!floorPass(update, bench->handles)) {
            state.SkipWithError("InvokeUpdate threw");
            return;
        }
    }
    perObject(state, count);
}

void thunkFloorUpdate(benchmark::State& state, uint32_t count, bool with_component) {
    prepare(count, with_component);
    for (auto _ : state) {
        if (!thunkFloorPass(bench->update_thunk, bench->handles)) {
            state.SkipWithError("InvokeUpdate threw");
            return;
        }
    }
    perObject(state, count);
}

void managedUpdate(benchmark::State& state, uint32_t count, bool with_component) {
    prepare(count, with_component);
    const auto& run = with_component ? bench->managed_run_components : bench->managed_run;
    for (auto _ : state) run(nullptr, frame_seconds);
    perObject(state, count);
}

int64_t nowNsec() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Two passes in turns over the same objects, so that both see the same
// memory layout and the same load on the machine; which one goes first
// flips every iteration. Reported, with the counters' prefixes: ns per game
// object of each, the ratio of the summed times and the ratio of the
// fastest pass of each, and microseconds per pass of the first.
template <typename First, typename Second>
void alternate(benchmark::State& state, uint32_t count, const std::string& first_name,
               const std::string& second_name, First first, Second second) {
    int64_t first_sum = 0, second_sum = 0;
    int64_t first_fastest = INT64_MAX, second_fastest = INT64_MAX;
    bool first_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool first_turn = (turn == 0) == first_first;
            const int64_t start = nowNsec();
            if (!(first_turn ? first() : second())) {
                state.SkipWithError("InvokeUpdate threw");
                return;
            }
            const int64_t spent = nowNsec() - start;
            (first_turn ? first_sum : second_sum) += spent;
            int64_t& fastest = first_turn ? first_fastest : second_fastest;
            if (spent < fastest) fastest = spent;
        }
        first_first = !first_first;
    }
    const double objects = static_cast<double>(state.iterations()) * count;
    state.counters[first_name + "_ns"] = static_cast<double>(first_sum) / objects;
    state.counters[second_name + "_ns"] = static_cast<double>(second_sum) / objects;
    state.counters["ratio"] = static_cast<double>(first_sum) / static_cast<double>(second_sum);
    state.counters["ratio_fastest"] = static_cast<double>(first_fastest) / static_cast<double>(second_fastest);
    state.counters[first_name + "_pass_us"] =
        static_cast<double>(first_sum) / static_cast<double>(state.iterations()) / 1e3;
}

bool enginePass() {
    bench->engine.updateGameObjects(frame_seconds);
    return true;
}

// The per-object path and the thunk floor.
void perObjectAlternatingWithThunkFloor(benchmark::State& state, uint32_t count) {
    prepare(count);
    const PerObjectPath per_object;
    alternate(state, count, "per_object", "thunk_floor", enginePass,
              [] { return thunkFloorPass(bench->update_thunk, bench->handles); });
}

// The engine's pass and the managed loop.
void engineAlternatingWithManaged(benchmark::State& state, uint32_t count, bool with_component) {
    prepare(count, with_component);
    const auto& run = with_component ? bench->managed_run_components : bench->managed_run;
    alternate(state, count, "engine", "managed", enginePass, [&run] {
        run(nullptr, frame_seconds);
        return true;
    });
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

// The same, through the unmanaged thunk.
void thunkCall(benchmark::State& state, uint32_t count) {
    prepare(count);
    const UpdateThunk update = bench->update_thunk;
    MonoObject* target = mono_gchandle_get_target(bench->handles.front());
    for (auto _ : state) {
        for (uint32_t i = 0; i < count; ++i) {
            MonoException* exception = nullptr;
            update(target, frame_seconds, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    perObject(state, count);
}

void registerAll() {
    struct Case {
        std::string name;
        uint32_t count;
        bool with_component;
    };
    const Case cases[] = {{"1", 1, false}, {"1024", 1024, false}, {"65536", 65536, false}, {component_case, 65536, true}};
    for (const Case& c : cases) {
        const std::string& n = c.name;
        benchmark::RegisterBenchmark(("update/floor/" + n).c_str(), floorUpdate, c.count, c.with_component);
        benchmark::RegisterBenchmark(("update/engine/" + n).c_str(), engineUpdate, c.count, c.with_component);
        benchmark::RegisterBenchmark(("update/managed/" + n).c_str(), managedUpdate, c.count, c.with_component);
        benchmark::RegisterBenchmark(("update/thunk_floor/" + n).c_str(), thunkFloorUpdate, c.count,
                                     c.with_component);
        benchmark::RegisterBenchmark(("update/per_object/" + n).c_str(), perObjectUpdate, c.count,
                                     c.with_component);
        if (!c.with_component)
            benchmark::RegisterBenchmark(("alternating/" + n).c_str(), perObjectAlternatingWithThunkFloor, c.count);
        benchmark::RegisterBenchmark(("alternating_managed/" + n).c_str(), engineAlternatingWithManaged, c.count,
                                     c.with_component);
    }
    for (const uint32_t count : {1024u, 65536u}) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("calls/get_target/" + n).c_str(), getTarget, count);
        benchmark::RegisterBenchmark(("calls/runtime_invoke/" + n).c_str(), runtimeInvoke, count);
        benchmark::RegisterBenchmark(("calls/thunk/" + n).c_str(), thunkCall, count);
    }
}

const SideBySideReporter::Group update_group{
    "update",
    "game object",
    {"floor", "engine", "managed", "thunk_floor", "per_object"},
    true,
    {{"engine", "thunk_floor"}, {"engine", "managed"}, {"per_object", "thunk_floor"}, {"engine", "per_object"}}};

// A run under one policy hands its update figures to the run that started
// it through the pipe named here, one "case variant ns" line each.
constexpr const char* figures_fd_variable = "PELKO_UPDATE_BENCH_FIGURES_FD";

void sendFigures(const SideBySideReporter& reporter) {
    const char* fd = std::getenv(figures_fd_variable);
    if (fd == nullptr) return;
    std::ostringstream lines;
    const auto figures = reporter.figuresOf(update_group.name);
    for (const std::string& case_name : figures.cases)
        for (const auto& [variant, ns] : figures.ns_per_unit.at(case_name))
            lines << case_name << ' ' << variant << ' ' << ns << '\n';
    const std::string text = lines.str();
    FILE* out = fdopen(std::atoi(fd), "w");
    if (out == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

// This program again, under `policy`, with the same arguments; its figures
// join `both` as cases "<policy>/<case>".
bool runUnder(const char* policy, char** argv, SideBySideReporter::GroupFigures& both) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipe_ends[0]);
        setenv("MONO_THREADS_SUSPEND", policy, 1);
        setenv(figures_fd_variable, std::to_string(pipe_ends[1]).c_str(), 1);
        execv("/proc/self/exe", argv);
        std::perror("update_bench: can't run itself again");
        _exit(127);
    }
    close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);

    std::istringstream lines(text);
    std::string case_name, variant;
    double ns = 0;
    while (lines >> case_name >> variant >> ns) {
        const std::string joined = std::string(policy) + "/" + case_name;
        if (both.ns_per_unit.find(joined) == both.ns_per_unit.end()) both.cases.push_back(joined);
        both.ns_per_unit[joined][variant] = ns;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int runUnderBothPolicies(char** argv) {
    SideBySideReporter::GroupFigures both;
    for (const char* policy : {"hybrid", "preemptive"}) {
        std::printf("== MONO_THREADS_SUSPEND=%s\n", policy);
        if (!runUnder(policy, argv, both)) return 1;
        std::printf("\n");
    }
    SideBySideReporter::Group group = update_group;
    group.name = "update under both thread suspend policies";
    SideBySideReporter::printGroup(std::cout, group, both);
    std::cout.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* policy = std::getenv("MONO_THREADS_SUSPEND");
    if (policy == nullptr) return runUnderBothPolicies(argv);
    std::printf("thread suspend policy: %s\n", policy);
    std::fflush(stdout);

    bench = std::make_unique<Bench>();
    bench->engine.init();
    auto assembly = bench->engine.runtime.loadAssembly("PelkoBench.dll");
    MonoClass* loop = assembly->getClass("PelkoBench", "UpdateLoop");
    bench->managed_reset = {loop, "Reset"};
    bench->managed_add = {loop, "Add"};
    bench->managed_run = {loop, "Run"};
    bench->managed_run_components = {loop, "RunComponents"};
    bench->managed_destroy = {loop, "Destroy"};
    bench->update_thunk = reinterpret_cast<UpdateThunk>(
        mono_method_get_unmanaged_thunk(bench->engine.game_object_invoke_update.method_ptr));

    registerAll();
    const int status = pelko::bench::runWithTables(
        argc, argv, {update_group, {"calls", "call", {"get_target", "runtime_invoke", "thunk"}, false}},
        {{"alternating",
          "the per-object path and the thunk floor in alternating passes over the same objects (ns per game "
          "object, ratios per-object path / thunk floor, microseconds per per-object pass)",
          {"per_object_ns", "thunk_floor_ns", "ratio", "ratio_fastest", "per_object_pass_us"}},
         {"alternating_managed",
          "engine and managed loop in alternating passes over the same objects (ns per game object, ratios "
          "engine / managed, microseconds per engine pass)",
          {"engine_ns", "managed_ns", "ratio", "ratio_fastest", "engine_pass_us"}}},
        sendFigures);
    // The pool frees every handle while the runtime still runs.
    bench.reset();
    return status;
}
