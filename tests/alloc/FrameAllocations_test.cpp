// The frame loop and the update pass allocate nothing once they are warm: a
// count of the engine thread's allocations over many frames must not move.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "engine/Engine.h"
#include "scene/drawTutel.h"
#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace {

constexpr int game_objects = 1024;

// Dear ImGui's allocations are counted from its first one on, and game
// objects as a game has them: each with a component to update.
const pelko::test::RegisterEngineSetup setup({
    .constructed = [](pelko::Engine&) { alloc_test::installImGuiAllocator(); },
    .ready =
        [](pelko::Engine& engine) {
            for (int i = 0; i < game_objects; ++i) {
                pelko::game::GameObject& object = engine.createGameObject();
                ASSERT_TRUE(engine.tryCreateComponent(object, "Pelko.ExampleComponent"));
            }
        },
});

using pelko::test::engine;

// Allocations of a stretch of work, with the call stacks of the first ones.
struct Counted {
    uint64_t allocations = 0;
    std::string stacks;
};

template <typename Work>
Counted count(Work&& work) {
    alloc_test::startRecording();
    const uint64_t before = alloc_test::allocationCount();
    work();
    const uint64_t after = alloc_test::allocationCount();
    alloc_test::stopRecording();
    return {after - before, alloc_test::recordedStacks()};
}

// What an allocation hands back goes through here, so that the compiler
// can't drop the allocation as unused.
void* volatile sink = nullptr;

// A zero below means nothing only if the counter sees what the engine's
// code could allocate with.
TEST(CountingAllocator, SeesEveryKindOfAllocationOnTheEngineThread) {
    struct Case {
        const char* what;
        std::function<void()> allocate;
    };
    const std::vector<Case> cases = {
        {"new",
         [] {
             int* p = new int(1);
             sink = p;
             delete p;
         }},
        {"new[]",
         [] {
             int* p = new int[4];
             sink = p;
             delete[] p;
         }},
        {"aligned new",
         [] {
             struct alignas(64) Wide {
                 char bytes[64];
             };
             Wide* p = new Wide;
             sink = p;
             delete p;
         }},
        {"nothrow new",
         [] {
             int* p = new (std::nothrow) int(1);
             sink = p;
             delete p;
         }},
        {"a long std::string",
         [] {
             std::string text(100, 'x');
             sink = text.data();
         }},
        {"a std::vector",
         [] {
             std::vector<int> numbers(10);
             sink = numbers.data();
         }},
        {"std::make_shared",
         [] {
             auto shared = std::make_shared<int>(1);
             sink = shared.get();
         }},
        {"Dear ImGui",
         [] {
             void* p = ImGui::MemAlloc(16);
             sink = p;
             ImGui::MemFree(p);
         }},
    };
    for (const Case& c : cases) {
        const Counted counted = count(c.allocate);
        EXPECT_EQ(1u, counted.allocations) << c.what;
        EXPECT_NE(std::string::npos, counted.stacks.find("allocation 1:")) << c.what << ": no call stack recorded";
    }
}

TEST(UpdatePass, AllocatesNothingPerFrame) {
    for (int frame = 0; frame < 10; ++frame) engine().updateGameObjects(1.0 / 60.0);
    const Counted counted = count([] {
        for (int frame = 0; frame < 1000; ++frame) engine().updateGameObjects(1.0 / 60.0);
    });
    EXPECT_EQ(0u, counted.allocations) << "over 1000 update passes of " << game_objects << " game objects\n"
                                       << counted.stacks;
}

// The whole loop as pelko runs it: events, UI frame, update pass, the sprite
// pass over a sprite for every game object (a third of them tinted) and the
// unchanged texts of an eighth, the turtle scene through the texture cache,
// render, present and frame cap. The game changes its sprites as games do:
// z-orders written every frame (so the draw order is sorted again), sprites
// hidden and shown, taken away and given back.
TEST(FrameLoop, AllocatesNothingPerFrameAfterWarmUp) {
    constexpr int warm_up_frames = 120;
    constexpr int frames = 600;

    // Set up before the window opens, as an entry component does.
    pelko::game::Sprites& sprites = engine().sprites;
    for (pelko::game::GameObjectPool::iterator object = engine().game_object_pool.begin();
         object != engine().game_object_pool.end(); ++object) {
        const uint32_t slot = object.getIndex();
        sprites.add(slot);
        sprites.setTexture(slot, "tutel.png");
        sprites.setSize(slot, {64, 64});
        object->transform.position = {static_cast<float>(slot % 32) * 40, static_cast<float>(slot / 32) * 22};
        // Every third sprite tinted, every eighth game object with a text
        // that stays as it is.
        if (slot % 3 == 0) sprites.setColor(slot, {255, 160, 0, 200});
        if (slot % 8 == 0) {
            engine().texts.add(slot);
            engine().texts.setText(slot, "score " + std::to_string(slot));
        }
    }
    // Nothing from earlier runs, and no settings file written mid-run.
    pelko::test::ensureWindowOpen();
    // Short frames, so that the run is quick and the cap still sleeps.
    engine().main_window.fps_max = 240;

    int frame = 0;
    uint64_t at_warm_up = 0;
    uint64_t at_end = 0;
    engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
        drawTutel(engine());
        pelko::test::frames_counted.fetch_add(1);
        ++frame;
        const uint32_t changed = static_cast<uint32_t>(frame) % game_objects;
        for (uint32_t slot = 0; slot < game_objects; slot += 7)
            engine().game_object_pool.get(slot).transform.z_order = (frame + static_cast<int>(slot)) % 5;
        sprites.setVisible(changed, frame % 2 == 0);
        if (frame % 10 == 0) {
            sprites.remove(changed);
            sprites.add(changed);
            sprites.setTexture(changed, "tutel.png");
            if (changed % 3 == 0) sprites.setColor(changed, {255, 160, 0, 200});
        }
        if (frame == warm_up_frames) {
            alloc_test::startRecording();
            at_warm_up = alloc_test::allocationCount();
        } else if (frame == frames) {
            at_end = alloc_test::allocationCount();
            alloc_test::stopRecording();
            pelko::test::pushQuit();
        }
    });
    // A frame that fails never reaches the callback; this ends such a run.
    const pelko::test::QuitWhenStalled guard(20000);

    engine().startLoop();
    engine().frame_callback.reset();

    ASSERT_EQ(frames, frame) << "the loop ended before all frames ran (a failed frame shows the error window)";
    EXPECT_EQ(0u, at_end - at_warm_up) << "over frames " << warm_up_frames << " to " << frames << "\n"
                                       << alloc_test::recordedStacks();
}

// Loaded once, by whichever test needs them first.
Mono::Assembly& allocFixtures() {
    static const auto fixtures = engine().runtime.loadAssembly("AllocFixtures.dll");
    return *fixtures;
}

// The world as a game with a camera has it: every other game object the
// child of the one before it, the children moving their transforms through
// their parents' frames every frame, a zoomed and turned camera and a HUD
// of sprites in screen space over it.
TEST(FrameLoop, TheCameraChildrenAndScreenSpaceAllocateNothingPerFrame) {
    pelko::test::ensureWindowOpen();
    const Mono::Method<void(MonoObject*, MonoObject*)> adopt{allocFixtures().getClass("PelkoAlloc", "Family"),
                                                             "Adopt"};
    auto& pool = engine().game_object_pool;
    for (uint32_t slot = 1; slot < game_objects; slot += 2) {
        ASSERT_TRUE(engine().tryCreateComponent(pool.get(slot), "PelkoAlloc.TransformWriter"));
        adopt(nullptr, pool.get(slot).getManagedObject(), pool.get(slot - 1).getManagedObject());
    }
    for (uint32_t slot = 0; slot < game_objects; slot += 16) engine().sprites.setScreenSpace(slot, true);
    engine().world.camera.setZoom(1.5, {1280, 720});
    engine().world.camera.setRotationDegrees(20, {1280, 720});

    // Few frames: the pool is full by now, each frame a pass over all of it.
    pelko::test::frames(10);
    const Counted counted = count([] { pelko::test::frames(30); });
    EXPECT_EQ(0u, counted.allocations) << "over 30 frames\n" << counted.stacks;
    EXPECT_NE(engine().world.hierarchy.parentOf(1), pelko::world::Hierarchy::none);
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    engine().world.camera.reset();
}

// Bodies resting on a floor and bodies moving past, stepped frame after
// frame: the steps, the transforms written back and the pass over the
// bodies allocate nothing once the balls have landed.
TEST(UpdatePass, PhysicsOfRestingAndMovingBodiesAllocatesNothingPerFrame) {
    pelko::physics::PhysicsWorld& physics = engine().physics;
    std::vector<uint32_t> made;
    auto body = [&](float x, float y, const char* collider, bool rigid) {
        pelko::game::GameObject& object = engine().createGameObject();
        object.transform.position = {x, y};
        if (rigid) {
            EXPECT_TRUE(engine().tryCreateComponent(object, "Pelko.Rigidbody2D"));
        }
        EXPECT_TRUE(engine().tryCreateComponent(object, collider));
        made.push_back(static_cast<uint32_t>(&object - &engine().game_object_pool.get(0)));
        return made.back();
    };
    physics.setGravity({0.0f, 980.0f});
    // A floor of 32-pixel boxes, balls of radius 16 above it, and kinematic
    // boxes gliding far below.
    for (int i = 0; i < 100; ++i) body(32.0f * static_cast<float>(i), 600.0f, "Pelko.BoxCollider2D", false);
    for (int i = 0; i < 100; ++i) body(32.0f * static_cast<float>(i), 500.0f, "Pelko.CircleCollider2D", true);
    for (int i = 0; i < 20; ++i) {
        const uint32_t slot = body(40.0f * static_cast<float>(i), 2000.0f, "Pelko.BoxCollider2D", true);
        physics.setBodyType(slot, pelko::physics::BodyType::kinematic);
        physics.setVelocity(slot, {30.0f, 0.0f});
    }

    for (int frame = 0; frame < 300; ++frame) engine().updateGameObjects(1.0 / 60.0);
    const Counted counted = count([] {
        for (int frame = 0; frame < 600; ++frame) engine().updateGameObjects(1.0 / 60.0);
    });
    EXPECT_EQ(0u, counted.allocations) << "over 600 frames of 220 bodies\n" << counted.stacks;
    // The kinematic boxes did move, the balls rest on the floor.
    EXPECT_NEAR(engine().game_object_pool.get(made[200]).transform.position.x, 30.0f * 15.0f, 1.0f);
    EXPECT_NEAR(engine().game_object_pool.get(made[100]).transform.position.y, 568.0f, 1.5f);

    for (const uint32_t slot : made) engine().destroyGameObject(slot);
    physics.setGravity({0.0f, 0.0f});
    EXPECT_EQ(physics.bodyCount(), 0u);
}

// Every slot of the pool holds a game object that reads and writes its
// transform in place every frame. Last: it fills the pool.
TEST(UpdatePass, WritingEveryTransformAllocatesNothingPerFrame) {
    allocFixtures();
    auto& pool = engine().game_object_pool;
    while (pool.getFirstUnusedIndex() != pelko::game::GameObjectPool::no_index) {
        pelko::game::GameObject& object = engine().createGameObject();
        ASSERT_TRUE(engine().tryCreateComponent(object, "PelkoAlloc.TransformWriter"));
    }
    for (uint32_t slot = 0; slot < game_objects; ++slot)
        ASSERT_TRUE(engine().tryCreateComponent(pool.get(slot), "PelkoAlloc.TransformWriter"));

    constexpr int warm_up = 10, passes = 100;
    for (int frame = 0; frame < warm_up; ++frame) engine().updateGameObjects(1.0 / 60.0);
    const Counted counted = count([] {
        for (int frame = 0; frame < passes; ++frame) engine().updateGameObjects(1.0 / 60.0);
    });
    EXPECT_EQ(0u, counted.allocations) << "over " << passes << " update passes of " << pool.getCapacity()
                                       << " game objects writing their transforms\n"
                                       << counted.stacks;
    // The writes landed in the slots themselves.
    for (const uint32_t slot : {0u, 1023u, 1024u, 65535u}) {
        const pelko::game::Transform& transform = pool.get(slot).transform;
        EXPECT_EQ(transform.position, (pelko::game::Vector2{warm_up + passes, (warm_up + passes) * 0.5f})) << slot;
        EXPECT_EQ(transform.z_order, warm_up + passes) << slot;
    }
}

}  // namespace
