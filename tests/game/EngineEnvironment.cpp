#include "EngineEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "support/GcHandleCounter.h"

namespace pelko::test {

namespace {

std::unique_ptr<Engine> the_engine;
std::shared_ptr<Mono::Assembly> the_fixtures;
std::string start_output;
uint64_t initial_next_object_id = ~uint64_t{0};

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        the_engine = std::make_unique<Engine>();
        installGcHandleCounter();
        initial_next_object_id = the_engine->next_object_id;
        the_engine->init();
        start_output = ::testing::internal::GetCapturedStdout();
        the_fixtures = the_engine->runtime.loadAssembly("GameFixtures.dll");
    }
    void TearDown() override { the_engine.reset(); }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

Engine& engine() { return *the_engine; }
const std::string& startOutput() { return start_output; }
uint64_t initialNextObjectId() { return initial_next_object_id; }
MonoClass* fixtureClass(const std::string& name) { return the_fixtures->getClass("PelkoTests", name); }
MonoClass* pelkoClass(const std::string& name) { return the_engine->engine_assembly->getClass("Pelko", name); }

std::string takeLog() {
    static const Mono::Method<MonoString*()> take(fixtureClass("Log"), "Take");
    return toUtf8(take(nullptr));
}

void eraseAllGameObjects() {
    auto& pool = the_engine->game_object_pool;
    for (uint32_t i = pool.getNearestUsedIndex(0); i != game::GameObjectPool::no_index;
         i = pool.getNearestUsedIndex(i + 1))
        pool.erase(i);
}

}  // namespace pelko::test
