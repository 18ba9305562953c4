/*
 * Registers, during static initialisation, a callback that records the new Engine's id counter and
 * installs the GC handle counter, and gives the tests class lookups, the managed log and pool
 * clean-up.
 */
#include "EngineEnvironment.h"

#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "support/GcHandleCounter.h"

namespace pelko::test {

namespace {

// All ones until the callback runs, so a missed callback can't pass for a counter of 0.
uint64_t initial_next_object_id = ~uint64_t{0};

const RegisterEngineSetup setup({
    .constructed =
        [](Engine& engine) {
            initial_next_object_id = engine.next_object_id;
            installGcHandleCounter();
        },
    .fixtures = "GameFixtures.dll",
});

}  // namespace

uint64_t initialNextObjectId() { return initial_next_object_id; }
MonoClass* fixtureClass(const std::string& name) { return fixtures().getClass("PelkoTests", name); }
MonoClass* pelkoClass(const std::string& name) { return engine().engine_assembly->getClass("Pelko", name); }

std::string takeLog() {
    static const Mono::Method<MonoString*()> take(fixtureClass("Log"), "Take");
    return toUtf8(take(nullptr));
}

void eraseAllGameObjects() {
    auto& pool = engine().game_object_pool;
    for (uint32_t i = pool.getNearestUsedIndex(0); i != game::GameObjectPool::no_index;
         i = pool.getNearestUsedIndex(i + 1))
        pool.erase(i);
}

}  // namespace pelko::test
