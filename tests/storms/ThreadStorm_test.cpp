// Game code calling the engine from every kind of thread but the engine's
// (threads of its own, timers, thread pool work, finalizers) while the
// engine runs frames, and while it shuts down: every call is refused, the
// engine's state stays as its own thread left it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

#include "game/GameObjectPool.h"
#include "mono/mono.h"
#include "mono/toUtf8.h"
#include "support/EngineHost.h"

namespace pelko {

namespace {

const test::RegisterEngineSetup setup({.fixtures = "ThreadStormFixtures.dll", .vsync = false});

MonoClass* stormClass() { return test::fixtures().getClass("PelkoThreadStorm", "ThreadStorm"); }

void callStorm(const char* name) { Mono::Method<void()>(stormClass(), name)(nullptr); }

long long refused(int kind) { return Mono::Method<long long(int)>(stormClass(), "Refused")(nullptr, kind); }

long long faults() { return Mono::Method<long long()>(stormClass(), "Faults")(nullptr); }

std::string firstFault() { return Mono::toUtf8(Mono::Method<MonoString*()>(stormClass(), "FirstFault")(nullptr)); }

// The used slots hold distinct live ids the engine handed out; returns how
// many there are, after checking that the bitmap's free slots are the rest.
uint32_t checkPool(Engine& engine) {
    game::GameObjectPool& pool = engine.game_object_pool;
    std::set<uint64_t> ids;
    uint32_t used = 0;
    for (game::GameObject& object : pool) {
        ++used;
        EXPECT_LT(object.id, engine.next_object_id) << "a used slot holds an id the engine never gave";
        EXPECT_TRUE(ids.insert(object.id).second) << "id " << object.id << " is in two slots";
        EXPECT_NE(object.getGCHandle(), 0u);
    }
    uint32_t free = 0;
    for (uint32_t index = pool.getNearestUnusedIndex(0); index != game::GameObjectPool::no_index;
         index = pool.getNearestUnusedIndex(index + 1))
        ++free;
    EXPECT_EQ(used + free, pool.getCapacity()) << "slots lost: neither used nor free";
    return used;
}

TEST(ThreadStorm, EveryNativeFunctionRefusesOtherThreadsAndTheLogServesThem) {
    const std::string not_refused =
        Mono::toUtf8(Mono::Method<MonoString*()>(stormClass(), "NotRefusedOnAnotherThread")(nullptr));
    EXPECT_EQ(not_refused, "") << "native functions another thread could call";
    EXPECT_TRUE(static_cast<bool>(Mono::Method<Mono::Bool()>(stormClass(), "WriteLineServesOtherThreads")(nullptr)));
    EXPECT_EQ(checkPool(test::engine()), 0u) << "the calls made no game object";
}

TEST(ThreadStorm, EveryKindOfThreadIsRefusedWhileTheEngineRuns) {
    Engine& engine = test::engine();
    test::ensureWindowOpen();
    game::GameObject& churn = engine.createGameObject();
    ASSERT_TRUE(engine.tryCreateComponent(churn, "PelkoThreadStorm.Churn"));
    const uint64_t churn_id = churn.id;
    const uint32_t churn_index = engine.game_object_pool.getNearestUsedIndex(0);

    callStorm("Start");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int frames = 0;
    while (std::chrono::steady_clock::now() < end) {
        callStorm("Pump");
        test::frames(1);
        ++frames;
        if (frames % 50 == 0) checkPool(engine);
    }
    callStorm("Stop");

    const char* const kinds[] = {"game threads", "timers", "thread pool items", "finalizers"};
    for (int kind = 0; kind < 4; ++kind) EXPECT_GT(refused(kind), 0) << kinds[kind] << " made no call";
    EXPECT_EQ(faults(), 0) << "the first: " << firstFault();
    EXPECT_TRUE(static_cast<bool>(Mono::Method<Mono::Bool()>(stormClass(), "HeldUntouched")(nullptr)))
        << "a refused call changed the object kept for them";

    // The engine's own churn went on all along: one object per frame, and
    // the churning object with the one it holds.
    EXPECT_GE(engine.next_object_id, churn_id + static_cast<uint64_t>(frames));
    EXPECT_EQ(checkPool(engine), 2u);
    EXPECT_EQ(engine.game_object_pool.getNearestUsedIndex(0), churn_index);
    game::GameObjectPool& pool = engine.game_object_pool;
    for (uint32_t index = pool.getNearestUsedIndex(0); index != game::GameObjectPool::no_index;
         index = pool.getNearestUsedIndex(index + 1))
        engine.destroyGameObject(index);
    test::frames(1);
    EXPECT_EQ(pool.getNearestUsedIndex(0), game::GameObjectPool::no_index) << "every slot is free again";
    EXPECT_EQ(checkPool(engine), 0u);
    EXPECT_EQ(pool.getFirstUnusedIndex(), 0u);
}

// Last: the storm is still on when the test binary destroys the Engine,
// which the sanitizer build watches for any use of freed engine memory.
TEST(ThreadStorm, GoesOnWhileTheEngineShutsDown) {
    callStorm("Start");
    const long long before = refused(0);
    test::frames(30);
    EXPECT_GT(refused(0), before);
    EXPECT_EQ(faults(), 0) << "the first: " << firstFault();
}

}  // namespace

}  // namespace pelko
