#include "EngineEnvironment.h"

namespace pelko::test {

namespace {

uint64_t initial_next_object_id = ~uint64_t{0};

const RegisterEngineSetup setup({
    .constructed = [](Engine& engine) { initial_next_object_id = engine.next_object_id; },
    .fixtures = "GameFixtures.dll",
});

}  // namespace

uint64_t initialNextObjectId() { return initial_next_object_id; }
MonoClass* fixtureClass(const std::string& name) { return fixtures().getClass("PelkoTests", name); }
MonoClass* pelkoClass(const std::string& name) { return engine().engine_assembly->getClass("Pelko", name); }

}  // namespace pelko::test
