// The sprite pass over 1000, 10000 and 65536 sprites of the turtle at
// 64 x 64, each at its own place and angle, in the engine's real window:
//   floor:   a bare loop of SDL_RenderCopyExF over the same textures and
//            rectangles in the same order, the one call the pass can't do
//            without;
//   engine:  Engine::sprites.draw(), which reads each sprite and its
//            transform, checks the draw order and makes the same calls;
//   alternating: both in turns over the same sprites, for a ratio the
//            machine's load moves less;
//   frame:   whole frames of the loop (Engine::tryDrawFrame: UI frame,
//            update pass, sprite pass, turtle scene, UI, present) with that
//            many game objects, each with its sprite, next to frames of
//            the bare loop alone.
// The same comparisons for tinted sprites (each with a colour and an alpha
// of its own: the floor sets the texture's colour and alpha before each
// call) and for 1000 game objects with an unchanged text and no sprite (the
// floor copies each text's texture, rendered once, about its anchor).
// And texts that all change in every pass, 200 of them: the engine's
// setText and sprite pass against a floor of what SDL_ttf and SDL can't do
// without for each (TTF_RenderUTF8_Blended, SDL_CreateTextureFromSurface
// and a copy), in alternating passes; it prints one line,
// "changed texts engine/floor: R", R the median ratio of the two passes of
// an iteration.
// SDL queues what SDL_RenderCopyExF is asked for and the GL driver draws it
// at the flush; the passes are timed up to the end of the queueing, and the
// queue is flushed outside the timing. So that the flushes are quick, the
// passes draw into a small target texture: SDL queues the same commands for
// it as for the window. The frames draw into the window and include the
// driver's drawing, by Mesa's software rasteriser under Xvfb.
//
// One managed runtime per process: the whole program shares one Engine,
// built in main. Run it from the run directory under an X server.
#include <benchmark/benchmark.h>
#include <mono/metadata/mono-gc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

#include "engine/Engine.h"
#include "SideBySideReporter.h"
#include "scene/drawTutel.h"
#include "resources/resources.h"

namespace {

using pelko::bench::SideBySideReporter;

constexpr float sprite_side = 64;

// What each game object of a run shows.
enum class Look { plain, tinted, text };

struct Bench {
    pelko::Engine engine;
    SDL_Texture* small_target = nullptr;
    // The floor's copy of what the engine draws, in the engine's draw order.
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_FRect> rectangles;
    std::vector<double> angles;
    std::vector<SDL_Color> colours;
    std::vector<SDL_FPoint> centres;
    uint32_t sprites = 0;
    Look look = Look::plain;
};

std::unique_ptr<Bench> bench;

SDL_Renderer* renderer() { return bench->engine.main_window.sdl_renderer; }

// Exactly `count` game objects, in the lowest slots as the engine fills the
// pool, each with a turtle sprite at a place, angle and z_order of its own
// (the same for every run), and the floor's copy of them.
void prepare(uint32_t count, Look look = Look::plain) {
    if (bench->sprites == count && bench->look == look) return;
    pelko::Engine& engine = bench->engine;
    auto& pool = engine.game_object_pool;
    const bool look_changed = bench->look != look;
    for (uint32_t slot = 0; slot < pool.getCapacity(); ++slot) {
        if (slot < count && !look_changed) continue;
        engine.sprites.remove(slot);
        engine.texts.remove(slot);
        if (slot >= count) pool.erase(slot);
    }
    bench->look = look;
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> x(0, 1280), y(0, 720), angle(0, 360);
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (!pool.isIndexUsed(slot)) engine.createGameObject();
        pelko::game::Transform& transform = pool.get(slot).transform;
        transform.position = {x(random), y(random)};
        transform.rotation_degrees = angle(random);
        transform.z_order = static_cast<int32_t>(random() % 4);
        if (look == Look::text) {
            if (engine.texts.has(slot)) continue;
            engine.texts.add(slot);
            engine.texts.setText(slot, "score " + std::to_string(slot * 37 % 10000));
            engine.texts.setAlignment(slot, static_cast<pelko::game::TextAlignment>(slot % 3));
            continue;
        }
        if (engine.sprites.has(slot)) continue;
        engine.sprites.add(slot);
        engine.sprites.setTexture(slot, "tutel.png");
        engine.sprites.setSize(slot, {sprite_side, sprite_side});
        if (look == Look::tinted)
            engine.sprites.setColor(slot, {static_cast<Uint8>(random() % 256), static_cast<Uint8>(random() % 256),
                                           static_cast<Uint8>(random() % 256), static_cast<Uint8>(128 + random() % 128)});
    }
    // The texts are rendered once, here.
    engine.sprites.draw();

    // The engine's order: z_order, then slot.
    std::vector<uint32_t> order(count);
    for (uint32_t slot = 0; slot < count; ++slot) order[slot] = slot;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return pool.get(a).transform.z_order < pool.get(b).transform.z_order;
    });
    bench->textures.clear();
    bench->rectangles.clear();
    bench->angles.clear();
    bench->colours.clear();
    bench->centres.clear();
    for (const uint32_t slot : order) {
        const pelko::game::Transform& transform = pool.get(slot).transform;
        if (look == Look::text) {
            const pelko::game::Text& text = engine.texts.get(slot);
            const SDL_FPoint anchor{text.size.x * text.anchor(), text.size.y * 0.5f};
            bench->textures.push_back(text.texture.get());
            bench->rectangles.push_back(
                {transform.position.x - anchor.x, transform.position.y - anchor.y, text.size.x, text.size.y});
            bench->centres.push_back(anchor);
        } else {
            bench->textures.push_back(engine.sprites.get(slot).texture);
            bench->rectangles.push_back({transform.position.x - sprite_side / 2,
                                         transform.position.y - sprite_side / 2, sprite_side, sprite_side});
            bench->colours.push_back(engine.sprites.get(slot).color);
        }
        bench->angles.push_back(-transform.rotation_degrees);
    }
    bench->sprites = count;
    // The first pass sorts; the timed ones find the order as it was.
    engine.sprites.draw();
    SDL_RenderFlush(renderer());
    mono_gc_collect(mono_gc_max_generation());
}

int64_t nowNsec() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t cpuNsec(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool floorPass() {
    SDL_Renderer* const target = renderer();
    const size_t count = bench->textures.size();
    if (bench->look == Look::tinted) {
        for (size_t i = 0; i < count; ++i) {
            const SDL_Color colour = bench->colours[i];
            SDL_SetTextureColorMod(bench->textures[i], colour.r, colour.g, colour.b);
            SDL_SetTextureAlphaMod(bench->textures[i], colour.a);
            if (SDL_RenderCopyExF(target, bench->textures[i], nullptr, &bench->rectangles[i], bench->angles[i],
                                  nullptr, SDL_FLIP_NONE) != 0)
                return false;
        }
        // Plain again for whoever draws the image next, as the engine does.
        SDL_SetTextureColorMod(bench->textures[0], 255, 255, 255);
        SDL_SetTextureAlphaMod(bench->textures[0], 255);
        return true;
    }
    if (bench->look == Look::text) {
        for (size_t i = 0; i < count; ++i)
            if (SDL_RenderCopyExF(target, bench->textures[i], nullptr, &bench->rectangles[i], bench->angles[i],
                                  &bench->centres[i], SDL_FLIP_NONE) != 0)
                return false;
        return true;
    }
    for (size_t i = 0; i < count; ++i)
        if (SDL_RenderCopyExF(target, bench->textures[i], nullptr, &bench->rectangles[i], bench->angles[i], nullptr,
                              SDL_FLIP_NONE) != 0)
            return false;
    return true;
}

void perSprite(benchmark::State& state, uint32_t count) {
    state.counters[SideBySideReporter::per_counter] = count;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

// Draws into the small target while it lives.
class IntoSmallTarget {
public:
    IntoSmallTarget() { SDL_SetRenderTarget(renderer(), bench->small_target); }
    ~IntoSmallTarget() {
        SDL_RenderFlush(renderer());
        SDL_SetRenderTarget(renderer(), nullptr);
    }
};

template <typename Pass>
void timedPasses(benchmark::State& state, uint32_t count, Look look, Pass&& pass) {
    prepare(count, look);
    const IntoSmallTarget target;
    for (auto _ : state) {
        const int64_t start = nowNsec();
        if (!pass()) {
            state.SkipWithError("SDL_RenderCopyExF failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(nowNsec() - start) / 1e9);
        SDL_RenderFlush(renderer());
    }
    perSprite(state, count);
}

void floorDraw(benchmark::State& state, uint32_t count, Look look) { timedPasses(state, count, look, floorPass); }

void engineDraw(benchmark::State& state, uint32_t count, Look look) {
    timedPasses(state, count, look, [] {
        bench->engine.sprites.draw();
        return true;
    });
}

// Engine and floor passes in turns over the same sprites; which goes first
// flips every iteration. Reported: the ratio of the summed times, of the
// fastest pass of each, and the median of the ratios of the two passes of
// one iteration, which a busy machine moves least.
void engineAlternatingWithFloor(benchmark::State& state, uint32_t count, Look look) {
    prepare(count, look);
    const IntoSmallTarget target;
    int64_t engine_sum = 0, floor_sum = 0;
    int64_t engine_fastest = INT64_MAX, floor_fastest = INT64_MAX;
    std::vector<double> ratios;
    ratios.reserve(static_cast<size_t>(state.max_iterations));
    bool engine_first = true;
    for (auto _ : state) {
        int64_t spent_in_iteration = 0;
        int64_t engine_spent = 0, floor_spent = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool engine_turn = (turn == 0) == engine_first;
            const int64_t start = nowNsec();
            if (engine_turn) {
                bench->engine.sprites.draw();
            } else if (!floorPass()) {
                state.SkipWithError("SDL_RenderCopyExF failed");
                return;
            }
            const int64_t spent = nowNsec() - start;
            SDL_RenderFlush(renderer());
            spent_in_iteration += spent;
            (engine_turn ? engine_spent : floor_spent) = spent;
            (engine_turn ? engine_sum : floor_sum) += spent;
            int64_t& fastest = engine_turn ? engine_fastest : floor_fastest;
            fastest = std::min(fastest, spent);
        }
        state.SetIterationTime(static_cast<double>(spent_in_iteration) / 1e9);
        ratios.push_back(static_cast<double>(engine_spent) / static_cast<double>(floor_spent));
        engine_first = !engine_first;
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    const double sprites = static_cast<double>(state.iterations()) * count;
    state.counters["engine_ns"] = static_cast<double>(engine_sum) / sprites;
    state.counters["floor_ns"] = static_cast<double>(floor_sum) / sprites;
    state.counters["ratio"] = static_cast<double>(engine_sum) / static_cast<double>(floor_sum);
    state.counters["ratio_fastest"] = static_cast<double>(engine_fastest) / static_cast<double>(floor_fastest);
    state.counters["engine_pass_ms"] = static_cast<double>(engine_sum) / static_cast<double>(state.iterations()) / 1e6;
}

// What the changed texts' run found, printed once the tables are.
double changed_texts_ratio = 0;

// The strings of every pass of a run, made before it: both sides draw the
// same ones and neither times making them.
std::vector<std::vector<std::string>> changingScores(uint32_t count, int passes) {
    std::vector<std::vector<std::string>> scores(static_cast<size_t>(passes));
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t slot = 0; slot < count; ++slot)
            scores[static_cast<size_t>(pass)].push_back("score " + std::to_string(pass * 7919 + slot * 37));
    return scores;
}

void changedTextsAlternating(benchmark::State& state, uint32_t count) {
    prepare(count, Look::text);
    pelko::Engine& engine = bench->engine;
    TTF_Font* font = engine.fonts.get(pelko::resources::FontFaces::default_font, 24);
    const auto scores = changingScores(count, static_cast<int>(state.max_iterations) * 2 + 2);
    std::vector<SDL_Texture*> floor_textures(count, nullptr);
    size_t next_scores = 0;
    const IntoSmallTarget target;
    const auto enginePass = [&] {
        const std::vector<std::string>& strings = scores[next_scores++];
        for (uint32_t slot = 0; slot < count; ++slot) engine.texts.setText(slot, strings[slot]);
        engine.sprites.draw();
        return true;
    };
    const auto floorPass = [&] {
        const std::vector<std::string>& strings = scores[next_scores++];
        for (uint32_t i = 0; i < count; ++i) {
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, strings[i].c_str(), SDL_Color{255, 255, 255, 255});
            if (surface == nullptr) return false;
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer(), surface);
            const SDL_FRect& at = bench->rectangles[i];
            const SDL_FRect rectangle{at.x, at.y, static_cast<float>(surface->w), static_cast<float>(surface->h)};
            const SDL_FPoint centre{surface->w * 0.5f, surface->h * 0.5f};
            SDL_FreeSurface(surface);
            if (texture == nullptr) return false;
            // As the engine lets a text's old texture go for its new one.
            if (floor_textures[i] != nullptr) SDL_DestroyTexture(floor_textures[i]);
            floor_textures[i] = texture;
            if (SDL_RenderCopyExF(renderer(), texture, nullptr, &rectangle, bench->angles[i], &centre,
                                  SDL_FLIP_NONE) != 0)
                return false;
        }
        return true;
    };
    std::vector<double> ratios;
    int64_t engine_sum = 0, floor_sum = 0;
    bool engine_first = true;
    for (auto _ : state) {
        int64_t spent[2] = {0, 0};  // engine, floor
        for (int turn = 0; turn < 2; ++turn) {
            const bool engine_turn = (turn == 0) == engine_first;
            const int64_t start = nowNsec();
            if (!(engine_turn ? enginePass() : floorPass())) {
                state.SkipWithError("the floor's text failed");
                return;
            }
            spent[engine_turn ? 0 : 1] = nowNsec() - start;
            SDL_RenderFlush(renderer());
        }
        state.SetIterationTime(static_cast<double>(spent[0] + spent[1]) / 1e9);
        engine_sum += spent[0];
        floor_sum += spent[1];
        ratios.push_back(static_cast<double>(spent[0]) / static_cast<double>(spent[1]));
        engine_first = !engine_first;
    }
    for (SDL_Texture* texture : floor_textures)
        if (texture != nullptr) SDL_DestroyTexture(texture);
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<ptrdiff_t>(ratios.size() / 2), ratios.end());
    changed_texts_ratio = ratios[ratios.size() / 2];
    const double texts = static_cast<double>(state.iterations()) * count;
    state.counters["engine_ns"] = static_cast<double>(engine_sum) / texts;
    state.counters["floor_ns"] = static_cast<double>(floor_sum) / texts;
    state.counters["ratio"] = static_cast<double>(engine_sum) / static_cast<double>(floor_sum);
    state.counters["ratio_median"] = changed_texts_ratio;
    state.counters["engine_pass_ms"] = static_cast<double>(engine_sum) / static_cast<double>(state.iterations()) / 1e6;
}

// Whole frames, the wall time and the CPU time of the engine's thread and of
// the whole process (Mesa's rasteriser threads included) per frame:
//   engine: the loop's frames without its cap;
//   floor:  a clear, the bare loop and a present, what a program that only
//           draws the sprites does.
template <typename Frame>
void wholeFrames(benchmark::State& state, uint32_t count, Frame&& frame) {
    prepare(count);
    int64_t wall = 0, main_cpu = 0, process_cpu = 0;
    for (auto _ : state) {
        const int64_t start = nowNsec();
        const int64_t main_start = cpuNsec(CLOCK_THREAD_CPUTIME_ID);
        const int64_t process_start = cpuNsec(CLOCK_PROCESS_CPUTIME_ID);
        if (!frame()) {
            state.SkipWithError("SDL_RenderCopyExF failed");
            return;
        }
        const int64_t spent = nowNsec() - start;
        main_cpu += cpuNsec(CLOCK_THREAD_CPUTIME_ID) - main_start;
        process_cpu += cpuNsec(CLOCK_PROCESS_CPUTIME_ID) - process_start;
        wall += spent;
        state.SetIterationTime(static_cast<double>(spent) / 1e9);
    }
    const auto per_frame_ms = [&](int64_t total) {
        return static_cast<double>(total) / static_cast<double>(state.iterations()) / 1e6;
    };
    state.counters["wall_ms"] = per_frame_ms(wall);
    state.counters["main_thread_cpu_ms"] = per_frame_ms(main_cpu);
    state.counters["process_cpu_ms"] = per_frame_ms(process_cpu);
}

void engineFrames(benchmark::State& state, uint32_t count) {
    wholeFrames(state, count, [] {
        bool running = true;
        bench->engine.main_window.pollEvents(&running);
        bench->engine.tryDrawFrame(1.0 / 60.0);
        return true;
    });
}

void floorFrames(benchmark::State& state, uint32_t count) {
    wholeFrames(state, count, [] {
        SDL_SetRenderDrawColor(renderer(), 35, 35, 50, 255);
        SDL_RenderClear(renderer());
        const bool drawn = floorPass();
        SDL_RenderPresent(renderer());
        return drawn;
    });
}

void registerAll() {
    // Few passes for many sprites: each is flushed through the software
    // rasteriser, which takes far longer than the timed part.
    const std::pair<uint32_t, int> sizes[] = {{1000, 2000}, {10000, 400}, {65536, 60}};
    for (const auto& [count, iterations] : sizes) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("sprites/floor/" + n).c_str(), floorDraw, count, Look::plain)
            ->UseManualTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark(("sprites/engine/" + n).c_str(), engineDraw, count, Look::plain)
            ->UseManualTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark(("alternating/" + n).c_str(), engineAlternatingWithFloor, count, Look::plain)
            ->UseManualTime()
            ->Iterations(iterations);
        using Frames = void (*)(benchmark::State&, uint32_t);
        for (const auto& [variant, frames] : {std::pair<const char*, Frames>{"floor", floorFrames},
                                              std::pair<const char*, Frames>{"engine", engineFrames}})
            benchmark::RegisterBenchmark(("frame/" + std::string(variant) + "/" + n).c_str(), frames, count)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(std::max(iterations / 40, 5));
    }
    // Tinted sprites, and the texts of 1000 game objects.
    const std::tuple<const char*, Look, uint32_t, int> looks[] = {
        {"tinted", Look::tinted, 1000, 2000}, {"tinted", Look::tinted, 10000, 400}, {"texts", Look::text, 1000, 2000}};
    for (const auto& [name, look, count, iterations] : looks) {
        const std::string n = std::to_string(count);
        const std::string group = name;
        benchmark::RegisterBenchmark((group + "/floor/" + n).c_str(), floorDraw, count, look)
            ->UseManualTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark((group + "/engine/" + n).c_str(), engineDraw, count, look)
            ->UseManualTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark((group + "_alternating/" + n).c_str(), engineAlternatingWithFloor, count, look)
            ->UseManualTime()
            ->Iterations(iterations);
    }
    benchmark::RegisterBenchmark("changed_texts_alternating/200", changedTextsAlternating, 200)
        ->UseManualTime()
        ->Iterations(300);
}

}  // namespace

int main(int argc, char** argv) {
    // As in main: the window's font and the turtle come from the resources.
    pelko::resources::init();
    bench = std::make_unique<Bench>();
    bench->engine.init();
    bench->engine.openMainWindow("pelko");
    bench->small_target = SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
    if (bench->small_target == nullptr) {
        std::fprintf(stderr, "sprite_bench: no target texture: %s\n", SDL_GetError());
        return 1;
    }
    // The turtle scene of every frame, as pelko installs it.
    bench->engine.frame_callback =
        std::make_shared<std::function<void(double)>>([](double) { drawTutel(bench->engine); });

    registerAll();
    const int status = pelko::bench::runWithTables(
        argc, argv,
        {{"sprites", "sprite", {"floor", "engine"}},
         {"tinted", "tinted sprite", {"floor", "engine"}},
         {"texts", "text", {"floor", "engine"}}},
        {{"alternating",
          "engine and floor in alternating passes over the same sprites (ns per sprite, ratios engine / floor, ms "
          "per engine pass)",
          {"engine_ns", "floor_ns", "ratio", "ratio_fastest", "ratio_median", "engine_pass_ms"}},
         {"tinted_alternating",
          "the same for tinted sprites",
          {"engine_ns", "floor_ns", "ratio", "ratio_fastest", "ratio_median", "engine_pass_ms"}},
         {"texts_alternating",
          "the same for game objects with an unchanged text",
          {"engine_ns", "floor_ns", "ratio", "ratio_fastest", "ratio_median", "engine_pass_ms"}},
         {"changed_texts_alternating",
          "texts that all change in every pass: setText and the sprite pass against SDL_ttf's render, the texture "
          "and a copy (ns per text)",
          {"engine_ns", "floor_ns", "ratio", "ratio_median", "engine_pass_ms"}},
         {"frame",
          "whole frames with that many game objects and sprites (ms per frame)",
          {"wall_ms", "main_thread_cpu_ms", "process_cpu_ms"}}});
    if (changed_texts_ratio > 0) std::printf("changed texts engine/floor: %.3f\n", changed_texts_ratio);
    SDL_DestroyTexture(bench->small_target);
    bench->engine.closeMainWindow();
    // The pool frees every handle while the runtime still runs.
    bench.reset();
    return status;
}
