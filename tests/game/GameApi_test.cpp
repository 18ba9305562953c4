// The game API as C# game code uses it: game objects made, destroyed and
// moved from managed code during the engine's own update passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineEnvironment.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "support/GcHandleCounter.h"

namespace pelko::test {
namespace {

using game::GameObject;

// The probes of PelkoTests.Api, each bound on first use.
template <typename Signature>
const Mono::Method<Signature>& api(const char* name) {
    // One table per signature; names are few and never change.
    static std::vector<std::pair<std::string, Mono::Method<Signature>>> bound;
    // Compares the text of the names, not the pointers, so equal literals from different places
    // share one binding.
    for (const auto& [bound_name, method] : bound)
        if (bound_name == name) return method;
    // Growing the vector may move its entries, so the returned reference is for immediate use and
    // must not be kept past the next new name with the same signature.
    bound.emplace_back(name, Mono::Method<Signature>(fixtureClass("Api"), name));
    return bound.back().second;
}

// The bytes are read as UTF-8, and the string is made in the current domain.
MonoString* managed(const std::string& text) { return newString(mono_domain_get(), text); }

// Outcomes read "ok", or the exception's full type name, ": " and message.
std::string destroy(MonoObject* object) { return toUtf8(api<MonoString*(MonoObject*)>("Destroy")(nullptr, object)); }
std::string getTransform(MonoObject* object) {
    return toUtf8(api<MonoString*(MonoObject*)>("GetTransform")(nullptr, object));
}
// Gives six numbers in the order rotation, scale x and y, position x and y, z-order. A default
// transform reads "0 1 1 0 0 0".
std::string readTransform(MonoObject* object) {
    return toUtf8(api<MonoString*(MonoObject*)>("ReadTransform")(nullptr, object));
}
bool isDestroyed(MonoObject* object) {
    return static_cast<bool>(api<Mono::Bool(MonoObject*)>("IsDestroyed")(nullptr, object));
}
// Finds a managed object by id even after it was destroyed, which is how the tests get hold of a
// stale reference once the native slot is free or taken again.
MonoObject* kept(uint64_t id) { return api<MonoObject*(unsigned long long)>("Kept")(nullptr, id); }

uint32_t slotOf(const GameObject& object) {
    return static_cast<uint32_t>(&object - &engine().game_object_pool.get(0));
}

// Each test starts with an empty pool, so objects made by createWith() take slots 0, 1, 2 in call
// order and the expected logs can name them.
class GameApi : public ::testing::Test {
protected:
    void SetUp() override { takeLog(); }
    void TearDown() override {
        eraseAllGameObjects();
        takeLog();
    }

    static GameObject& createWith(const std::vector<std::string>& components) {
        GameObject& object = engine().createGameObject();
        for (const std::string& component : components)
            EXPECT_TRUE(engine().tryCreateComponent(object, component)) << component;
        return object;
    }
};

TEST_F(GameApi, AGameObjectCreatedDuringAPassTakesTheLowestFreeSlotAndTheNextIdAndWaitsForTheNextPass) {
    createWith({"PelkoTests.Spawner"});
    createWith({"PelkoTests.Lifecycle"});
    createWith({"PelkoTests.Lifecycle"});
    // A hole at slot 1, below the last used slot and after the spawner's.
    engine().game_object_pool.erase(1);
    takeLog();

    const uint64_t next_id = engine().next_object_id;
    engine().updateGameObjects(0.5);
    // The spawner at slot 0 fills the hole at slot 1 before the pass gets there. The new object
    // logs that it was attached but no start or update, and the pass goes on to slot 2.
    EXPECT_EQ(takeLog(), "created:" + std::to_string(next_id) + "@1 attached:1 start:2 update:2");
    EXPECT_EQ(engine().next_object_id, next_id + 1);
    EXPECT_EQ(engine().game_object_pool.get(1).id, next_id);

    engine().updateGameObjects(0.5);
    // Slot 1 starts only now. Slot 2 started in the pass before, so it logs just its update.
    EXPECT_EQ(takeLog(), "start:1 update:1 update:2");
}

TEST_F(GameApi, AnObjectDestroyedDuringAPassIsUpdatedNoMoreAndLeavesItsSlotWhenThePassEnds) {
    struct Case {
        const char* what;
        // The slot that the Destroyer at slot 1 is told to destroy.
        uint32_t target;
        // Slot 1 holds the destroyer, then a Lifecycle; slots 0 and 2 a Lifecycle.
        const char* first_pass;
        // No start entries here: the remaining Lifecycles started in the first pass.
        const char* second_pass;
    };
    // An earlier object has had its update before it is destroyed. The destroyer's own Lifecycle
    // comes after it in slot 1 and never starts. A later object logs only its destroy. The destroy
    // entry comes at the point of the call, not at the end of the pass.
    const Case cases[] = {
        {"an earlier object", 0, "start:0 update:0 destroy:0 start:1 update:1 start:2 update:2", "update:1 update:2"},
        {"itself", 1, "start:0 update:0 destroy:1 start:2 update:2", "update:0 update:2"},
        {"a later object", 2, "start:0 update:0 destroy:2 start:1 update:1", "update:0 update:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        createWith({"PelkoTests.Lifecycle"});
        createWith({"PelkoTests.Destroyer", "PelkoTests.Lifecycle"});
        createWith({"PelkoTests.Lifecycle"});
        // Read before the pass, because the slot is free again after it.
        const uint64_t destroyed_id = engine().game_object_pool.get(c.target).id;
        api<void(unsigned int)>("SetDestroyTarget")(nullptr, c.target);
        takeLog();

        const int64_t handles_before = liveGcHandles();
        engine().updateGameObjects(1.0);
        EXPECT_EQ(takeLog(), c.first_pass);
        EXPECT_FALSE(engine().game_object_pool.isIndexUsed(c.target));
        // Freeing the slot releases exactly one GC handle: one too few would be a leak, one too
        // many a handle freed twice.
        EXPECT_EQ(liveGcHandles(), handles_before - 1);
        EXPECT_TRUE(engine().pending_destroys.empty());

        // OnDestroy ran once; the others go on.
        engine().updateGameObjects(1.0);
        EXPECT_EQ(takeLog(), c.second_pass);

        // The next game object takes the slot with an id of its own; the
        // stale one reaches neither it nor its slot.
        MonoObject* next = api<MonoObject*()>("Create")(nullptr);
        // The target is the only hole among slots 0 to 2, so as the lowest free slot it goes to
        // the new object.
        const GameObject& occupant = engine().game_object_pool.get(c.target);
        EXPECT_EQ(occupant.getManagedObject(), next);
        EXPECT_EQ(occupant.id, engine().next_object_id - 1);
        // The stale object still carries the slot number that is now the occupant's, so only its
        // id can tell the two apart.
        const std::string stale = getTransform(kept(destroyed_id));
        EXPECT_TRUE(stale.starts_with("System.ObjectDisposedException: ")) << stale;
        EXPECT_NE(stale.find("GameObject " + std::to_string(destroyed_id)), std::string::npos) << stale;
        const std::string kept_write =
            toUtf8(api<MonoString*(unsigned long long)>("WriteKeptTransform")(nullptr, destroyed_id));
        EXPECT_TRUE(kept_write.starts_with("System.ObjectDisposedException: ")) << kept_write;
        // The write through the stale object must not have landed in the new occupant of its slot.
        EXPECT_EQ(occupant.transform, game::Transform{});
        EXPECT_EQ(engine().game_object_pool.get(c.target).getManagedObject(), next);

        // The next case counts on its three objects taking slots 0 to 2 again.
        eraseAllGameObjects();
    }
}

// The same rules once the objects' components have started, when a pass
// reaches them in one run, and for objects made then.
TEST_F(GameApi, LaterPassesKeepTheRulesForDestroyedAndNewObjects) {
    struct Case {
        const char* what;
        // OnCue sits at slot 1, so the targets lie before it, right after it and further on.
        uint32_t target;
        const char* cued_pass;
    };
    const Case cases[] = {
        {"an earlier object", 0, "update:0 cue:1 destroy:0 update:2 update:3"},
        {"the next object", 2, "update:0 cue:1 destroy:2 update:3"},
        {"a later object", 3, "update:0 cue:1 destroy:3 update:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        createWith({"PelkoTests.Lifecycle"});
        createWith({"PelkoTests.OnCue"});
        createWith({"PelkoTests.Lifecycle"});
        createWith({"PelkoTests.Lifecycle"});
        // The first pass runs the starts and the second has none left to run, so the cue comes
        // when all components are already started.
        engine().updateGameObjects(1.0);
        engine().updateGameObjects(1.0);
        takeLog();

        api<void(unsigned int)>("CueDestroy")(nullptr, c.target);
        engine().updateGameObjects(1.0);
        // With target 2 the log is "update:0 cue:1 destroy:2 update:3": slot 2 is dropped although
        // it was next in line, and slot 3 must not be skipped along with it.
        EXPECT_EQ(takeLog(), c.cued_pass);
        EXPECT_FALSE(engine().game_object_pool.isIndexUsed(c.target));

        // A new object waits for the next pass, and then starts.
        api<void()>("CueSpawn")(nullptr);
        // The spawned object takes the slot just freed: slot 0 is already behind the pass, slots 2
        // and 3 are still ahead of it. In neither case may it start in this pass.
        engine().updateGameObjects(1.0);
        const std::string slot = std::to_string(c.target);
        const std::string spawned = takeLog();
        // Searches for parts of the log, because the entries of the other objects differ from case
        // to case.
        EXPECT_NE(spawned.find("cue:1 attached:" + slot), std::string::npos) << spawned;
        EXPECT_EQ(spawned.find("start:" + slot), std::string::npos) << spawned;
        engine().updateGameObjects(1.0);
        const std::string next = takeLog();
        EXPECT_NE(next.find("start:" + slot + " update:" + slot), std::string::npos) << next;

        eraseAllGameObjects();
    }
}

TEST_F(GameApi, OutsideAPassDestroyFreesTheSlotAtOnce) {
    GameObject& object = createWith({"PelkoTests.Lifecycle"});
    // Slot and id are read now, as the reference is of no use once the slot has been freed.
    const uint32_t slot = slotOf(object);
    const uint64_t id = object.id;
    takeLog();
    const int64_t handles_before = liveGcHandles();

    EXPECT_EQ(destroy(kept(id)), "ok");
    // OnDestroy still runs when no pass is under way, and the slot is free by the time the call
    // returns.
    EXPECT_EQ(takeLog(), "destroy:" + std::to_string(slot));
    EXPECT_FALSE(engine().game_object_pool.isIndexUsed(slot));
    EXPECT_EQ(liveGcHandles(), handles_before - 1);
    EXPECT_TRUE(isDestroyed(kept(id)));
}

TEST_F(GameApi, ADestroyInAPassThatFailsStillFreesTheSlot) {
    createWith({"PelkoTests.Destroyer"});
    createWith({"PelkoTests.Lifecycle"});
    createWith({"PelkoTests.ThrowOnUpdate"});
    // Slot 0 destroys slot 1 and slot 2 then throws, so the pass ends by an exception while a
    // destroy is still waiting.
    api<void(unsigned int)>("SetDestroyTarget")(nullptr, 1);
    takeLog();

    ::testing::internal::CaptureStderr();
    const auto failure = failureOf([] { engine().updateGameObjects(1.0); });
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failure);
    EXPECT_EQ(takeLog(), "destroy:1");
    EXPECT_FALSE(engine().game_object_pool.isIndexUsed(1));
    // The failed pass must leave neither the running flag set nor a destroy waiting for the next
    // one.
    EXPECT_FALSE(engine().update_pass_running);
    EXPECT_TRUE(engine().pending_destroys.empty());
}

TEST_F(GameApi, EveryComponentGetsOnDestroyAndTheFirstFailureComesBackAfterwards) {
    // The throwing component comes first, so the Lifecycle's entry shows that the failure didn't
    // cut the round of OnDestroy calls short.
    GameObject& object = createWith({"PelkoTests.ThrowOnDestroy", "PelkoTests.Lifecycle"});
    // Set to something other than the default, so the logged "(3, 4)" can only come from this
    // object's transform.
    object.transform.position = {3.0f, 4.0f};
    const uint64_t id = object.id;
    takeLog();

    EXPECT_EQ(destroy(kept(id)), "System.InvalidOperationException: destroy failed on purpose");
    // OnDestroy still sees the transform; the object is gone all the same.
    EXPECT_EQ(takeLog(), "last position:(3, 4) destroy:0");
    EXPECT_TRUE(isDestroyed(kept(id)));
    EXPECT_FALSE(engine().game_object_pool.isIndexUsed(0));
}

TEST_F(GameApi, TransformValuesAreTheNativeTransformBothWays) {
    GameObject& object = createWith({"PelkoTests.Lifecycle"});
    MonoObject* managed_object = kept(object.id);
    EXPECT_EQ(readTransform(managed_object), "0 1 1 0 0 0");

    // The values all differ, so two swapped fields would show. 12.345 is compared as a double and
    // would not survive a trip through float.
    const std::string written = toUtf8(
        api<MonoString*(MonoObject*, double, float, float, float, float, int)>("WriteTransform")(
            nullptr, managed_object, 12.345, 0.5f, 2.25f, 640.75f, -3.1f, -7));
    ASSERT_EQ(written, "ok");
    EXPECT_EQ(object.transform.rotation_degrees, 12.345);
    EXPECT_EQ(object.transform.scale, (game::Vector2{0.5f, 2.25f}));
    EXPECT_EQ(object.transform.position, (game::Vector2{640.75f, -3.1f}));
    EXPECT_EQ(object.transform.z_order, -7);

    // The other direction, native to managed. 0.1f has to stay a float to read "0.1", and the
    // z-order is the largest 32-bit signed value.
    object.transform = {-90.5, {3.0f, 0.125f}, {0.1f, 719.0f}, 2147483647};
    EXPECT_EQ(readTransform(managed_object), "-90.5 3 0.125 0.1 719 2147483647");
}

TEST_F(GameApi, AStaleOrForgedObjectGetsNothingButItsException) {
    GameObject& first = createWith({"PelkoTests.Lifecycle"});
    const uint64_t stale_id = first.id;
    ASSERT_EQ(destroy(kept(stale_id)), "ok");
    // Takes slot 0 again, so from here on the stale object's slot number leads to a live object.
    GameObject& occupant = createWith({"PelkoTests.Lifecycle"});
    ASSERT_EQ(slotOf(occupant), 0u);
    takeLog();
    // ObjectDisposedException adds the "Object name" line to its message by itself.
    const std::string disposed = "System.ObjectDisposedException: The game object has been destroyed.\n"
                                 "Object name: 'GameObject " + std::to_string(stale_id) + "'.";

    EXPECT_TRUE(isDestroyed(kept(stale_id)));
    EXPECT_FALSE(isDestroyed(kept(occupant.id)));
    EXPECT_EQ(getTransform(kept(stale_id)), disposed);
    EXPECT_EQ(destroy(kept(stale_id)), disposed);
    EXPECT_EQ(toUtf8(api<MonoString*(MonoObject*)>("AddLifecycle")(nullptr, kept(stale_id))), disposed);
    EXPECT_EQ(toUtf8(api<MonoString*(MonoObject*, MonoString*)>("AddByName")(nullptr, kept(stale_id),
                                                                               managed("PelkoTests.Lifecycle"))),
              disposed);
    // This probe answers "refused" and not with an exception's text.
    EXPECT_EQ(toUtf8(api<MonoString*(MonoObject*, MonoString*)>("AddByReflection")(nullptr, kept(stale_id),
                                                                                     managed("PelkoTests.Lifecycle"))),
              "refused");

    // A second managed object claiming a live object's id and slot, or a
    // stale one's, is refused by the engine.
    const std::string forged = "System.InvalidOperationException: Game objects are made with GameObject.Create().";
    // The three forgeries are a live object's id and slot, a destroyed object's id with a slot now
    // in use, and a slot number too large for 16 bits.
    EXPECT_EQ(toUtf8(api<MonoString*(unsigned long long, unsigned int)>("Forge")(nullptr, occupant.id, 0)), forged);
    EXPECT_EQ(toUtf8(api<MonoString*(unsigned long long, unsigned int)>("Forge")(nullptr, stale_id, 0)), forged);
    EXPECT_EQ(toUtf8(api<MonoString*(unsigned long long, unsigned int)>("Forge")(nullptr, 0, 70000)), forged);

    EXPECT_EQ(takeLog(), "");
    EXPECT_EQ(occupant.transform, game::Transform{});
    EXPECT_TRUE(engine().game_object_pool.isIndexUsed(0));
    engine().updateGameObjects(1.0);
    // A single start and update shows that none of the attempts attached a second Lifecycle to the
    // occupant.
    EXPECT_EQ(takeLog(), "start:0 update:0");
}

TEST_F(GameApi, AFullPoolRaisesThePoolsOwnTextAndTheGameGoesOn) {
    GameObject& spawner_host = createWith({"PelkoTests.Lifecycle"});
    const uint32_t capacity = engine().game_object_pool.getCapacity();
    // Counts from 1 because spawner_host already has slot 0.
    for (uint32_t i = 1; i < capacity; ++i) engine().createGameObject();
    const uint64_t next_id = engine().next_object_id;

    // The native exception's text arrives in managed code as an InvalidOperationException, which
    // the game can catch.
    EXPECT_EQ(toUtf8(api<MonoString*()>("TryCreate")(nullptr)),
              "System.InvalidOperationException: can't put new GameObject to GameObjectPool because it's full");
    EXPECT_EQ(engine().next_object_id, next_id);
    takeLog();
    engine().updateGameObjects(1.0);
    // The objects that fill the pool have no components, so only slot 0 logs.
    EXPECT_EQ(takeLog(), "start:0 update:0");
    EXPECT_EQ(destroy(kept(spawner_host.id)), "ok");
    // One destroy frees one slot, which is enough for the next create to succeed.
    EXPECT_EQ(toUtf8(api<MonoString*()>("TryCreate")(nullptr)), "ok");
}

TEST_F(GameApi, AComponentIsAttachedByTypeOrByNameOrRefusedWithTheReason) {
    GameObject& object = createWith({});
    MonoObject* managed_object = object.getManagedObject();
    // Attaches by type; the table below goes by name.
    EXPECT_EQ(toUtf8(api<MonoString*(MonoObject*)>("AddLifecycle")(nullptr, managed_object)), "ok");
    EXPECT_EQ(takeLog(), "attached:0");

    struct Case {
        const char* name;  // null for a null string
        std::string outcome;
    };
    const std::string argument = "System.ArgumentException: ";
    // ArgumentException appends this line itself when it is given a parameter name.
    const std::string parameter = "\nParameter name: className";
    // A refusal gives one of three reasons: no such class, not a concrete Component, or no public
    // parameterless constructor. The empty string counts as a missing class, while null gets an
    // exception of its own.
    const Case cases[] = {
        {"PelkoTests.Lifecycle", "ok"},
        {"PelkoTests.Missing", argument + "There is no class 'PelkoTests.Missing' in the loaded assemblies." + parameter},
        {"", argument + "There is no class '' in the loaded assemblies." + parameter},
        {"System.String", argument + "'System.String' is not a concrete Component." + parameter},
        {"Pelko.Component", argument + "'Pelko.Component' is not a concrete Component." + parameter},
        {"PelkoTests.AbstractComponent", argument + "'PelkoTests.AbstractComponent' is not a concrete Component." +
                                             parameter},
        {"PelkoTests.Generic`1", argument + "'PelkoTests.Generic`1' is not a concrete Component." + parameter},
        {"PelkoTests.NeedsArgument",
         argument + "'PelkoTests.NeedsArgument' has no public parameterless constructor." + parameter},
        {"PelkoTests.PrivateConstructor",
         argument + "'PelkoTests.PrivateConstructor' has no public parameterless constructor." + parameter},
        {nullptr, "System.ArgumentNullException: Value cannot be null." + parameter},
        // The component's own failures come through as themselves.
        {"PelkoTests.ThrowInConstructor", "System.InvalidOperationException: constructor failed on purpose"},
        {"PelkoTests.ThrowOnAttach", "System.InvalidOperationException: attach failed on purpose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name == nullptr ? "null" : c.name);
        // Null is passed on as null, since an empty string has a different outcome.
        MonoString* name = c.name == nullptr ? nullptr : managed(c.name);
        EXPECT_EQ(toUtf8(api<MonoString*(MonoObject*, MonoString*)>("AddByName")(nullptr, managed_object, name)),
                  c.outcome);
    }
    // One entry for the whole table: of all its rows only the first attached something.
    EXPECT_EQ(takeLog(), "attached:0");
    // One Lifecycle came by type and one by name, so an object may hold two of the same class. The
    // components that threw left nothing behind.
    EXPECT_EQ(toUtf8(api<MonoString*(MonoObject*)>("ComponentTypes")(nullptr, managed_object)),
              "Lifecycle,Lifecycle");
}

TEST_F(GameApi, TimeIsTheClockOfTheUpdatePasses) {
    createWith({"PelkoTests.Clock"});
    // The clock adds up over all passes of the process, earlier tests included, so it has to be
    // reset for the frames to count from 1.
    engine().game_clock = {};
    engine().updateGameObjects(0.25);
    engine().updateGameObjects(0.5);
    // The total goes from 0.25 to 0.25 + 0.5 = 0.75 and already includes the running pass, whose
    // frame number starts at 1 and not 0.
    EXPECT_EQ(takeLog(), "0.25=0.25 total:0.25 frame:1 0.5=0.5 total:0.75 frame:2");
    EXPECT_EQ(engine().game_clock.frame_count, 2);
    EXPECT_EQ(engine().game_clock.total_seconds, 0.75);
}

TEST_F(GameApi, LogWritesOneFlushedLinePerCallToItsStream) {
    struct Case {
        const char* what;
        std::function<void()> write;
        std::string out, err;
    };
    // Null writes an empty line. A lone surrogate has no UTF-8 form and comes out as U+FFFD, the
    // bytes EF BF BD. The literal is split before "b" because b is a hex digit and would be read
    // as part of the escape.
    const Case cases[] = {
        {"info", [] { api<void(MonoString*)>("Info")(nullptr, managed("ready: 3 turtles")); }, "ready: 3 turtles\n", ""},
        {"error", [] { api<void(MonoString*)>("Error")(nullptr, managed("lost a turtle")); }, "", "lost a turtle\n"},
        {"non-ASCII", [] { api<void(MonoString*)>("Info")(nullptr, managed("\xD1\x87\xD0\xB5 \xE2\x98\x83")); },
         "\xD1\x87\xD0\xB5 \xE2\x98\x83\n", ""},
        {"null", [] { api<void(MonoString*)>("Info")(nullptr, nullptr); }, "\n", ""},
        {"lone surrogate", [] { api<void()>("InfoWithLoneSurrogate")(nullptr); }, "a\xEF\xBF\xBD" "b\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Both streams are captured, so text that went to the wrong one fails the case as well.
        c.write();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    }
}

TEST_F(GameApi, WithoutAWindowNothingIsDown) {
    // Without a window the keys and buttons read False and the pointer (0, 0), but a button number
    // out of range, here 3, is still an error and not just False.
    EXPECT_EQ(toUtf8(api<MonoString*()>("InputWithoutWindow")(nullptr)),
              "False False False False (0, 0) System.ArgumentOutOfRangeException: 0 is the left button, 1 the right, "
              "2 the middle.\nParameter name: button\nActual value was 3.");
}

}  // namespace
}  // namespace pelko::test
