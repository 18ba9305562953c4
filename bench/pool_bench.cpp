// The game object pool's bitmap walks over the engine's 65536 slots: a full
// iteration, and both nearest-slot searches, with 1, 655 (1 %) and 65536
// slots used. "prefix" places the used slots the way the engine does (it
// only ever appends, so they are always the lowest ones); "spread" spaces
// them evenly, which leaves free slots between any two used ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "SideBySideReporter.h"
#include "game/GameObjectPool.h"

namespace {

using pelko::game::GameObject;
using pelko::game::GameObjectPool;

constexpr uint32_t capacity = 65536;
// Search starts: a prime step, so the starts fall on every bit position of
// a word and not only on word boundaries.
constexpr uint32_t search_step = 61;

enum class Layout { prefix, spread };

// Game objects without a managed half: the pool's walks never look inside a
// slot, so no runtime is needed here.
std::unique_ptr<GameObjectPool> makePool(Layout layout, uint32_t used) {
    auto pool = std::make_unique<GameObjectPool>(capacity);
    if (layout == Layout::prefix) {
        for (uint32_t i = 0; i < used; ++i) pool->emplace(GameObject{});
        return pool;
    }
    for (uint32_t i = 0; i < capacity; ++i) pool->emplace(GameObject{});
    const uint32_t stride = capacity / used;
    for (uint32_t i = 0; i < capacity; ++i)
        if (i % stride != 0 || i / stride >= used) pool->erase(i);
    return pool;
}

void iterate(benchmark::State& state, Layout layout, uint32_t used) {
    auto pool = makePool(layout, used);
    uint32_t visited = 0;
    for (auto _ : state) {
        visited = 0;
        for (GameObject& object : *pool) {
            benchmark::DoNotOptimize(&object);
            ++visited;
        }
    }
    if (visited != used) state.SkipWithError("the iteration missed used slots");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * used);
}

template <uint32_t (GameObjectPool::*search)(uint32_t) const>
void nearest(benchmark::State& state, Layout layout, uint32_t used) {
    auto pool = makePool(layout, used);
    uint32_t searches = 0;
    for (auto _ : state) {
        searches = 0;
        for (uint32_t start = 0; start < capacity; start += search_step) {
            benchmark::DoNotOptimize(((*pool).*search)(start));
            ++searches;
        }
    }
    state.counters[pelko::bench::SideBySideReporter::per_counter] = searches;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * searches);
}

void registerAll() {
    for (const auto& [layout, layout_name] : {std::pair{Layout::prefix, "prefix"}, std::pair{Layout::spread, "spread"}}) {
        for (const uint32_t used : {1u, 655u, capacity}) {
            const std::string case_name = std::string(layout_name) + "_" + std::to_string(used);
            benchmark::RegisterBenchmark(("pool/iterate/" + case_name).c_str(), iterate, layout, used);
            benchmark::RegisterBenchmark(("pool/nearest_used/" + case_name).c_str(),
                                         nearest<&GameObjectPool::getNearestUsedIndex>, layout, used);
            benchmark::RegisterBenchmark(("pool/nearest_unused/" + case_name).c_str(),
                                         nearest<&GameObjectPool::getNearestUnusedIndex>, layout, used);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    return pelko::bench::runWithTables(
        argc, argv, {{"pool", "pass (iterate) or search", {"iterate", "nearest_used", "nearest_unused"}, false}});
}
