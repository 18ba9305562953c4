/*
 * Registers how the shared test engine is built, then lets the storms steer and read its managed
 * side through static methods of one fixture class, with the example object as the link between
 * setup and queries.
 */
#include "StormEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Footprint.h"
#include "scene/drawTutel.h"
#include "support/GcHandleCounter.h"

namespace pelko::storms {

namespace {

// Null until the ready callback runs, and exampleFrames() dereferences it unchecked.
game::GameObject* example_object = nullptr;

const test::RegisterEngineSetup setup({
    .constructed = [](Engine&) { test::installGcHandleCounter(); },
    .fixtures = "StormFixtures.dll",
    .ready =
        [](Engine& engine) {
            // As pelko's main does: the example object, then the scene.
            example_object = &engine.createGameObject();
            ASSERT_TRUE(engine.tryCreateComponent(*example_object, "Pelko.ExampleComponent"));
            // Created second, so the example object has already updated in a frame where this one
            // throws.
            game::GameObject& failing = engine.createGameObject();
            ASSERT_TRUE(engine.tryCreateComponent(failing, "PelkoStorms.ThrowEveryUpdate"));
            engine.frame_callback =
                std::make_shared<std::function<void(double)>>([&engine](double) { drawTutel(engine); });
        },
    .vsync = false,
});

MonoClass* stormClass() { return test::fixtures().getClass("PelkoStorms", "Storm"); }

}  // namespace

void setThrowing(bool enabled) {
    static const Mono::Method<void(Mono::Bool)> set(stormClass(), "SetThrowing");
    set(nullptr, Mono::Bool(enabled));
}

// A running total: callers subtract an earlier reading.
long long failedUpdates() {
    static const Mono::Method<long long()> thrown(stormClass(), "Thrown");
    return thrown(nullptr);
}

unsigned long long exampleFrames() {
    static const Mono::Method<unsigned long long(MonoObject*)> frames(stormClass(), "ExampleFrames");
    // The managed pointer is fetched per call, since a moving collector may relocate the object.
    return frames(nullptr, example_object->getManagedObject());
}

}  // namespace pelko::storms
