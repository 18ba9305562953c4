/*
 * Gives the gameplay tests their hold on the engine and the fixture assembly: managed statics are
 * called through probe, update passes go straight to the engine, and clearScene uses both,
 * emptying the log last so that nothing written during its own passes reaches the next test.
 */
#include "GameplayEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelko::test {

namespace {

const RegisterEngineSetup setup({.fixtures = "GameplayFixtures.dll"});

}  // namespace

MonoClass* gameplayClass(const std::string& name) { return fixtures().getClass("PelkoGameplayTests", name); }

std::string takeLog() { return toUtf8(probe<MonoString*()>("Log", "Take")(nullptr)); }

void makeScenario(const std::string& name) { probe<void(MonoString*)>("Probe", "MakeScenario")(nullptr, managed(name)); }

void pass(double seconds) { engine().updateGameObjects(seconds); }

void clearScene() {
    probe<void()>("Probe", "ForgetMade")(nullptr);
    const Mono::Method<void(MonoObject*)> destroy(fixtures().getClass("PelkoGameplayTests", "Probe"), "DestroyObject");
    // Collected before the first is destroyed, so the pool isn't changed while it is being walked.
    std::vector<MonoObject*> live;
    for (auto& object : engine().game_object_pool)
        if (object.id != game::GameObject::no_id) live.push_back(object.getManagedObject());
    for (MonoObject* object : live) destroy(nullptr, object);
    for (int i = 0; i < 8; ++i) {
        try {
            pass(10.0);
        } catch (const std::exception&) {
        }
    }
    takeLog();
}

}  // namespace pelko::test
