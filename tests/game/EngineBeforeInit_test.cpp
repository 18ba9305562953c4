/*
 * Follows one Engine from construction through init to its first update with objects. Before init
 * the class and method bindings are null, and a failed create leaves the id counter and the pool
 * untouched; after init, ids and slots both start at 0. The steps share that engine, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"

namespace pelko::test {
namespace {

// One Engine per process, so the whole life of one runs in order here: what
// the game object operations do before init, then the first objects after.
TEST(EngineBeforeInit, NothingManagedRunsUntilInitThenIdsStartAtZero) {
    ::testing::internal::CaptureStdout();
    // Construction itself starts the runtime and prints the line, so the capture has to begin
    // before it.
    Engine engine;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "initialized mono jit runtime\n");
    EXPECT_EQ(engine.game_object_class, nullptr);
    EXPECT_EQ(engine.game_object_ctor.method_ptr, nullptr);
    EXPECT_EQ(engine.game_object_invoke_update.method_ptr, nullptr);
    EXPECT_EQ(engine.game_object_try_create_component.method_ptr, nullptr);

    const auto create = failureOf([&] { engine.createGameObject(); });
    ASSERT_TRUE(create);
    EXPECT_EQ(create->message, "can't create GameObject before init");
    EXPECT_EQ(create->function, "createGameObject");
    // The failed create spent no id, which is why the first object after init can have id 0.
    EXPECT_EQ(engine.next_object_id, 0u);
    EXPECT_EQ(engine.game_object_pool.getFirstUnusedIndex(), 0u);
    EXPECT_EQ(engine.game_object_pool.begin(), engine.game_object_pool.end());

    game::GameObject detached;
    const auto component = failureOf([&] { engine.tryCreateComponent(detached, "Pelko.ExampleComponent"); });
    ASSERT_TRUE(component);
    EXPECT_EQ(component->message, "method_ptr is null");
    // With no object in the pool the pass never needs the update method, which is still null here.
    EXPECT_NO_THROW(engine.updateGameObjects(0.5));

    ::testing::internal::CaptureStdout();
    engine.init();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "initialized game engine\n");

    // These bindings need game_object_class, which is null until init has run.
    const Mono::Method<unsigned long long()> id(engine.game_object_class, "get_Id");
    const Mono::Method<unsigned int()> index(engine.game_object_class, "get_Index");
    game::GameObject& first = engine.createGameObject();
    game::GameObject& second = engine.createGameObject();
    EXPECT_EQ(id(first.getManagedObject()), 0u);
    EXPECT_EQ(index(first.getManagedObject()), 0u);
    EXPECT_EQ(id(second.getManagedObject()), 1u);
    EXPECT_EQ(index(second.getManagedObject()), 1u);
    EXPECT_EQ(engine.next_object_id, 2u);
    EXPECT_TRUE(engine.tryCreateComponent(first, "Pelko.ExampleComponent"));
    EXPECT_NO_THROW(engine.updateGameObjects(1.0 / 60.0));
}

}  // namespace
}  // namespace pelko::test
