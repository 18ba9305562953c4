// pelko's physics frame against a bare program of the same Box2D world.
//
// drop: 1,000, 4,000 and 10,000 dynamic circles fall into an open box,
//   built once by C# game code in pelko and once by hand in a bare b2World
//   with the same bodies. Each frame, in turns (which goes first flips every
//   frame), pelko's whole physics frame (the fixed step, the transforms
//   written back into the game objects, the collision callbacks dispatched
//   to C#) and the bare step with its positions read back into an array.
//   Each box runs again with a second bare world in pelko's place, "(bare)":
//   the ratio two equal programs get, the method's own spread.
//   Printed: ms per frame while the circles fall and land, and while they
//   rest (120 frames each, or the count given as the first argument), with
//   pelko's ratio to the bare program. A second argument is the most
//   circles to drop.
//   Each box runs in a process of its own, and every world in it is new:
//   Box2D's allocator keeps the blocks of destroyed bodies and contacts, and
//   a world that has held an earlier box steps the next one up to a third
//   slower than a new one, which would be measured as pelko's cost or gain.
// dispatch: 500 pairs of circles that begin to touch in one step; the
//   engine's dispatch of their callbacks against a C# loop making the same
//   calls (a Collision2D for each side, each component's callback), in
//   turns.
// One managed runtime per process: the program shares one Engine. Run it
// from the run directory.
#include <box2d/box2d.h>
#include <mono/metadata/mono-gc.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EnginePhysics.h"
#include "mono/Assembly.h"
#include "mono/mono.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;
// Circles of 8 pixels at 20 pixels to the meter: 0.4 m, in Box2D's range,
// as a game of small sprites sets it.
constexpr float pixels_per_meter = 20.0f;
constexpr float radius = 8.0f;
constexpr float spacing = 18.0f;
// Two seconds of each by default; the first argument gives another count.
int falling_frames = 120;
int resting_frames = 120;

int64_t nowNsec() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Box {
    int count;
    int columns;
    float width;
    float floor_y;
};

Box boxFor(int count) {
    const int columns = count <= 1000 ? 40 : count <= 4000 ? 80 : 125;
    const int rows = (count + columns - 1) / columns;
    return {count, columns, columns * spacing, rows * spacing + 200.0f};
}

// The bare program: the same world, stepped, its positions read back.
class BareWorld {
public:
    BareWorld() : world(b2Vec2{0.0f, 10.0f}) {}

    void fill(const Box& box) {
        wall(box.width / 2, box.floor_y + 10, box.width, 20);
        wall(-10, box.floor_y / 2, 20, box.floor_y);
        wall(box.width + 10, box.floor_y / 2, 20, box.floor_y);
        b2CircleShape circle;
        circle.m_radius = radius / pixels_per_meter;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        for (int i = 0; i < box.count; ++i) {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position = {(spacing * static_cast<float>(i % box.columns) + spacing / 2) / pixels_per_meter,
                                   (spacing * static_cast<float>(i / box.columns) + spacing / 2) / pixels_per_meter};
            b2Body* body = world.CreateBody(&definition);
            body->CreateFixture(&fixture);
            bodies.push_back(body);
        }
        positions.resize(bodies.size());
    }

    void frame() {
        world.Step(static_cast<float>(frame_seconds), 8, 3);
        for (size_t i = 0; i < bodies.size(); ++i) positions[i] = pixels_per_meter * bodies[i]->GetPosition();
    }

private:
    void wall(float x, float y, float width, float height) {
        b2BodyDef definition;
        definition.position = {x / pixels_per_meter, y / pixels_per_meter};
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape shape;
        shape.SetAsBox(width / 2 / pixels_per_meter, height / 2 / pixels_per_meter);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
    }

    b2World world;
    std::vector<b2Body*> bodies;
    std::vector<b2Vec2> positions;
};

struct Bench {
    pelko::Engine engine;
    std::shared_ptr<Mono::Assembly> assembly;
    Mono::Method<void()> clear;
    Mono::Method<void(int, int, float, float, float, float, float)> drop;
    Mono::Method<void(int)> pairs;
    Mono::Method<void()> call_pairs;
};

// With `control`, a second bare world takes pelko's turns: the row shows
// what the method itself makes of two equal programs.
void drop(Bench& bench, int count, bool control) {
    const Box box = boxFor(count);
    // Each a few hundred kilobytes, with the solver's stack inside.
    auto bare_world = std::make_unique<BareWorld>(), other_world = std::make_unique<BareWorld>();
    BareWorld &bare = *bare_world, &other = *other_world;
    if (control) other.fill(box);
    else bench.drop(nullptr, count, box.columns, radius, spacing, box.width, box.floor_y, pixels_per_meter);
    bare.fill(box);
    mono_gc_collect(mono_gc_max_generation());
    double pelko_ns[2] = {0, 0}, bare_ns[2] = {0, 0};
    bool pelko_first = true;
    for (int frame = 0; frame < falling_frames + resting_frames; ++frame) {
        const int phase = frame < falling_frames ? 0 : 1;
        for (int turn = 0; turn < 2; ++turn) {
            const bool pelko_turn = (turn == 0) == pelko_first;
            const int64_t start = nowNsec();
            if (pelko_turn && control) other.frame();
            else if (pelko_turn) pelko::advancePhysics(bench.engine, frame_seconds);
            else bare.frame();
            (pelko_turn ? pelko_ns : bare_ns)[phase] += static_cast<double>(nowNsec() - start);
        }
        pelko_first = !pelko_first;
    }
    const char* phases[] = {"falling", "resting"};
    const int frames[] = {falling_frames, resting_frames};
    for (int phase = 0; phase < 2; ++phase) {
        const double bare_ms = bare_ns[phase] / frames[phase] / 1e6;
        const double pelko_ms = pelko_ns[phase] / frames[phase] / 1e6;
        std::printf("%-8d %-16s %10.3f %10.3f %8.3f\n", count,
                    (std::string(phases[phase]) + (control ? " (bare)" : "")).c_str(), bare_ms, pelko_ms,
                    pelko_ms / bare_ms);
    }
    std::fflush(stdout);
}

// Times the engine's dispatch of one step's contacts.
class TimedDispatch final : public pelko::physics::StepListener {
public:
    explicit TimedDispatch(pelko::Engine& engine) : engine(engine) {}
    void fixedUpdate() override {}
    void dispatchContacts() override {
        const int64_t start = nowNsec();
        engine.game_object_contact_dispatch(nullptr);
        ns = nowNsec() - start;
    }
    int64_t ns = 0;

private:
    pelko::Engine& engine;
};

void dispatch(Bench& bench, int pairs, int rounds) {
    std::vector<double> engine_us, loop_us;
    for (int round = 0; round < rounds; ++round) {
        bench.pairs(nullptr, pairs);
        mono_gc_collect(0);
        TimedDispatch timed(bench.engine);
        // The loop before the dispatch in one round, after it in the next.
        auto loop = [&] {
            const int64_t start = nowNsec();
            bench.call_pairs(nullptr);
            loop_us.push_back(static_cast<double>(nowNsec() - start) / 1e3);
        };
        if (round % 2 == 0) loop();
        bench.engine.physics.advance(frame_seconds, timed);
        engine_us.push_back(static_cast<double>(timed.ns) / 1e3);
        if (round % 2 == 1) loop();
        bench.clear(nullptr);
        bench.engine.physics.advance(frame_seconds, timed);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double engine_median = median(engine_us), loop_median = median(loop_us);
    std::printf("%-8d %10.1f %10.1f %8.3f\n", pairs, loop_median, engine_median, engine_median / loop_median);
}

// Runs one box in a new process: `--box COUNT FRAMES`.
bool dropInOwnProcess(int count) {
    const std::string count_text = std::to_string(count), frames_text = std::to_string(falling_frames);
    char program[] = "physics_bench", box_flag[] = "--box";
    char* arguments[] = {program, box_flag, const_cast<char*>(count_text.c_str()),
                         const_cast<char*>(frames_text.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<Bench> startBench() {
    auto bench = std::make_unique<Bench>();
    bench->engine.init();
    bench->assembly = bench->engine.runtime.loadAssembly("PhysicsBench.dll");
    MonoClass* scenes = bench->assembly->getClass("PhysicsBench", "Scenes");
    bench->clear = {scenes, "Clear"};
    bench->drop = {scenes, "Drop"};
    bench->pairs = {scenes, "Pairs"};
    bench->call_pairs = {scenes, "CallPairs"};
    return bench;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 4 && std::string(argv[1]) == "--box") {
        const int count = std::atoi(argv[2]);
        falling_frames = resting_frames = std::max(1, std::atoi(argv[3]));
        std::fclose(stderr);
        auto bench = startBench();
        drop(*bench, count, false);
        drop(*bench, count, true);
        bench.reset();
        return 0;
    }
    if (argc > 1) falling_frames = resting_frames = std::max(1, std::atoi(argv[1]));
    // A second argument leaves out the bigger boxes.
    const int largest = argc > 2 ? std::atoi(argv[2]) : 10000;
    std::printf("drop: circles falling into a box, in turns with a bare Box2D program (ms per frame)\n");
    std::printf("%-8s %-16s %10s %10s %8s\n", "circles", "phase", "bare", "pelko", "ratio");
    for (const int count : {1000, 4000, 10000}) {
        if (count > largest) continue;
        if (!dropInOwnProcess(count)) {
            std::fprintf(stderr, "physics_bench: the box of %d circles failed\n", count);
            return 1;
        }
    }
    auto bench = startBench();
    std::printf("\ndispatch: callbacks of contacts begun in one step, in turns with a C# loop of the same calls "
                "(us, median of 21)\n");
    std::printf("%-8s %10s %10s %8s\n", "contacts", "C# loop", "engine", "ratio");
    dispatch(*bench, 500, 21);
    // The pool frees every handle while the runtime still runs.
    bench.reset();
    return 0;
}
