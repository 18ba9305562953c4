/*
 * Drives the engine's game object operations from native code and checks them through what the
 * fixture components log. A test fills the pool with createWith(), empties the log with takeLog(),
 * runs updateGameObjects() and compares the text logged since. nativeState() is taken before and
 * after operations that must change nothing. The pool is emptied after each test, so expected
 * slots count from 0, while ids run on and are compared with one another or with the engine's
 * counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "EngineEnvironment.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"

namespace pelko::test {
namespace {

using game::GameObject;

int componentCount(const GameObject& object) {
    // Bound once, on the first call. The probe is a static method, so the receiver is null and the
    // object goes in as an ordinary argument.
    static const Mono::Method<int(MonoObject*)> count(fixtureClass("Probe"), "ComponentCount");
    return count(nullptr, object.getManagedObject());
}

unsigned long long managedId(const GameObject& object) {
    // An instance getter, unlike the probe above, so the managed object is the receiver.
    static const Mono::Method<unsigned long long()> id(pelkoClass("GameObject"), "get_Id");
    return id(object.getManagedObject());
}

unsigned int managedIndex(const GameObject& object) {
    static const Mono::Method<unsigned int()> index(pelkoClass("GameObject"), "get_Index");
    return index(object.getManagedObject());
}

uint32_t slotOf(GameObject& object) {
    // The distance from slot 0 is the slot number, which holds only for an object that lives in
    // the pool's own storage.
    return static_cast<uint32_t>(&object - &engine().game_object_pool.get(0));
}

// Everything native that a game object operation could touch.
struct NativeState {
    uint64_t next_object_id;
    uint32_t first_unused_index;
    std::vector<std::tuple<uint32_t, uint32_t, game::Transform>> slots;

    // Defaulted, so a field added to the struct joins the comparison by itself.
    friend bool operator==(const NativeState&, const NativeState&) = default;
};

NativeState nativeState() {
    NativeState state{engine().next_object_id, engine().game_object_pool.getFirstUnusedIndex(), {}};
    // Handles and transforms are copied by value, so a snapshot stays as it was when the pool
    // changes later.
    for (GameObject& object : engine().game_object_pool)
        state.slots.emplace_back(slotOf(object), object.getGCHandle(), object.transform);
    return state;
}

// Every test starts with an empty pool and an empty log; ids keep counting
// over the whole run, as they do in the engine.
class GameObjects : public ::testing::Test {
protected:
    void SetUp() override { takeLog(); }
    void TearDown() override {
        // Erasing comes first, so that anything logged meanwhile is dropped as well.
        eraseAllGameObjects();
        takeLog();
    }

    // The reference is to the pool's own slot and must not be used after that slot is erased. A
    // refused component fails the test but doesn't stop it.
    GameObject& createWith(const std::vector<std::string>& components) {
        GameObject& object = engine().createGameObject();
        for (const std::string& component : components)
            EXPECT_TRUE(engine().tryCreateComponent(object, component)) << component;
        return object;
    }
};

TEST_F(GameObjects, InitBindsTheGameObjectClassAfterTheRuntimeStarted) {
    EXPECT_EQ(startOutput(), "initialized mono jit runtime\ninitialized game engine\n");
    // The recorded value starts as all ones, so this also shows that the callback ran on the
    // constructed Engine.
    EXPECT_EQ(initialNextObjectId(), 0u);
    ASSERT_NE(engine().engine_assembly, nullptr);
    ASSERT_NE(engine().game_object_class, nullptr);
    EXPECT_STREQ(mono_class_get_namespace(engine().game_object_class), "Pelko");
    EXPECT_STREQ(mono_class_get_name(engine().game_object_class), "GameObject");
    EXPECT_STREQ(mono_method_get_name(engine().game_object_ctor.method_ptr), ".ctor");
    EXPECT_STREQ(mono_method_get_name(engine().game_object_invoke_update.method_ptr), "InvokeUpdate");
    EXPECT_STREQ(mono_method_get_name(engine().game_object_try_create_component.method_ptr),
                 "TryCreateComponent_internal");
    // The game assembly has the managed pass; this binary's per-object run
    // leaves it unbound.
    if (perObjectUpdates()) {
        EXPECT_FALSE(engine().game_object_update_pass.isBound());
    } else {
        ASSERT_TRUE(engine().game_object_update_pass.isBound());
        EXPECT_STREQ(mono_method_get_name(engine().game_object_update_pass.method.method_ptr), "InvokeUpdatePass");
    }
}

TEST_F(GameObjects, IdsCountUpAndSlotsAreTheLowestFreeAsTheConstructorSawThem) {
    // Earlier tests have spent ids, so the expected ones are counted from here.
    const uint64_t first_id = engine().next_object_id;
    GameObject& first = engine().createGameObject();
    GameObject& second = engine().createGameObject();
    EXPECT_EQ(&first, &engine().game_object_pool.get(0));
    EXPECT_EQ(&second, &engine().game_object_pool.get(1));
    EXPECT_EQ(managedId(first), first_id);
    EXPECT_EQ(managedIndex(first), 0u);
    EXPECT_EQ(managedId(second), first_id + 1);
    EXPECT_EQ(managedIndex(second), 1u);
    EXPECT_EQ(first.transform, game::Transform{});

    // A freed slot is taken again; an id never is.
    engine().game_object_pool.erase(0);
    // Slot 0 is free and slot 1 is taken, so the third object gets slot 0 again, but with first_id
    // + 2 rather than the erased object's first_id.
    GameObject& third = engine().createGameObject();
    EXPECT_EQ(&third, &engine().game_object_pool.get(0));
    EXPECT_EQ(managedId(third), first_id + 2);
    EXPECT_EQ(managedIndex(third), 0u);
    EXPECT_EQ(engine().next_object_id, first_id + 3);
}

TEST_F(GameObjects, WithNoGameObjectsTheUpdateCallsNothing) {
    // The erased object had a Recorder, so an update that still reached it would log
    // "update:0:0.5".
    createWith({"PelkoTests.Recorder"});
    engine().game_object_pool.erase(0);
    takeLog();
    engine().updateGameObjects(0.5);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(GameObjects, UpdatesReachEveryObjectInSlotOrderWithTheFrameTime) {
    for (int i = 0; i < 3; ++i) createWith({"PelkoTests.Recorder"});
    takeLog();
    engine().updateGameObjects(0.25);
    // An entry reads update, slot, frame time.
    EXPECT_EQ(takeLog(), "update:0:0.25 update:1:0.25 update:2:0.25");

    engine().game_object_pool.erase(1);
    engine().updateGameObjects(0.5);
    // The hole at slot 1 is skipped and slot 2 keeps its number; nothing moves down to fill the
    // gap.
    EXPECT_EQ(takeLog(), "update:0:0.5 update:2:0.5");
}

TEST_F(GameObjects, AFailingUpdateEndsThePassAndReachesTheCaller) {
    createWith({"PelkoTests.Recorder"});
    createWith({"PelkoTests.ThrowOnUpdate"});
    createWith({"PelkoTests.Recorder"});
    takeLog();
    // The second pass shows that a failure neither removes the failing object nor stops later
    // passes: slot 0 logs again, slot 1 throws again and slot 2 is still not reached.
    for (int pass = 0; pass < 2; ++pass) {
        ::testing::internal::CaptureStderr();
        // The C++ exception has only a general message; the managed exception's own text and stack
        // go to stderr, so both are captured and checked.
        const auto failure = failureOf([] { engine().updateGameObjects(1.0); });
        const std::string printed = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, "Some C# exception occured");
        EXPECT_EQ(failure->function, "operator()");
        EXPECT_NE(printed.find("update failed on purpose"), std::string::npos) << printed;
        EXPECT_EQ(takeLog(), "update:0:1");
        // The stack runs from the failing method down to InvokeUpdate,
        // whichever way the pass reached it; below that only the runtime's
        // entry from native code, when the engine called InvokeUpdate itself.
        std::vector<std::string> frames;
        // A frame starts after its newline, hence at + 1, and keeps its two leading spaces. If the
        // last one has no newline after it, the count is huge and substr stops at the end of the
        // text.
        for (size_t at = printed.find("\n  at "); at != std::string::npos; at = printed.find("\n  at ", at + 1))
            frames.push_back(printed.substr(at + 1, printed.find('\n', at + 1) - at - 1));
        ASSERT_GE(frames.size(), 2u) << printed;
        for (size_t below = 2; below < frames.size(); ++below)
            EXPECT_EQ(frames[below].rfind("  at (wrapper native-to-managed) Pelko.GameObject.InvokeUpdate", 0), 0u)
                << printed;
        // rfind with position 0 can match only at the start, so comparing it with 0 tests for a
        // prefix.
        EXPECT_EQ(frames[0].rfind("  at PelkoTests.ThrowOnUpdate.Update (System.Double deltaSeconds)", 0), 0u)
            << frames[0];
        EXPECT_EQ(frames[1].rfind("  at Pelko.GameObject.InvokeUpdate (System.Double deltaSeconds)", 0), 0u)
            << frames[1];
    }
}

// Which components the pass calls follows from what they override, however
// they came to override it.
TEST_F(GameObjects, ComponentsAreUpdatedByWhatTheyOverride) {
    // The objects take slots 0 to 3 in this order, and the slot numbers in the log tell them
    // apart.
    createWith({"PelkoTests.InheritedRecorder"});
    createWith({"PelkoTests.StartOnly"});
    createWith({"PelkoTests.HidesUpdate"});
    createWith({"PelkoTests.StartOnly", "PelkoTests.Recorder"});
    takeLog();
    engine().updateGameObjects(0.5);
    // Slot 0 inherits its override and is updated. Slot 2 only hides Update, so it logs nothing.
    // Slot 3 has both components and logs a start and an update.
    EXPECT_EQ(takeLog(), "update:0:0.5 start-only:1 start-only:3 update:3:0.5");
    engine().updateGameObjects(0.5);
    // Starts happen once, so StartOnly at slots 1 and 3 is silent from the second pass on.
    EXPECT_EQ(takeLog(), "update:0:0.5 update:3:0.5");
}

// Game code that calls an update itself gets its exception, as from any
// other call, and the pass goes on.
TEST_F(GameObjects, AnUpdateThatGameCodeCallsThrowsToItsCaller) {
    createWith({"PelkoTests.CatchesAnUpdate"});
    createWith({"PelkoTests.Recorder"});
    takeLog();
    for (int pass = 0; pass < 2; ++pass) {
        engine().updateGameObjects(1.0);
        // Slot 0 catches the exception within its own update, so the engine sees no failure and
        // slot 1 is still updated, unlike in the test of a failing update above.
        EXPECT_EQ(takeLog(), "caught:update failed on purpose update:1:1");
    }
}

TEST_F(GameObjects, ComponentsUpdateInTheOrderTheyWereAttached) {
    // SecondRecorder goes first on purpose: the log then shows the order of attaching and not that
    // of the names.
    GameObject& object = createWith({"PelkoTests.SecondRecorder", "PelkoTests.Recorder"});
    EXPECT_EQ(componentCount(object), 2);
    takeLog();
    engine().updateGameObjects(0.125);
    EXPECT_EQ(takeLog(), "second:0 update:0:0.125");
}

TEST_F(GameObjects, AComponentAttachedDuringAnUpdateStartsWithTheNextOne) {
    GameObject& object = createWith({"PelkoTests.Attacher"});
    takeLog();
    engine().updateGameObjects(1.0);
    // The new component counts as attached at once, even though its first update has to wait.
    EXPECT_EQ(componentCount(object), 2);
    // Only the attach entry, with the object's id and slot, comes from this pass. The Recorder's
    // first update is in the next one and carries that pass's 2.0, not 1.0.
    EXPECT_EQ(takeLog(), "attach:" + std::to_string(managedId(object)) + "@0");
    engine().updateGameObjects(2.0);
    EXPECT_EQ(takeLog(), "update:0:2");
}

TEST_F(GameObjects, AComponentIsAttachedByItsFullName) {
    GameObject& object = engine().createGameObject();
    EXPECT_TRUE(engine().tryCreateComponent(object, "PelkoTests.Recorder"));
    EXPECT_EQ(componentCount(object), 1);
    EXPECT_EQ(takeLog(), "attach:" + std::to_string(managedId(object)) + "@0");
}

TEST_F(GameObjects, ANameThatIsNoUsableComponentIsRefusedWithoutAnyChange) {
    GameObject& object = engine().createGameObject();
    // A second object with a component gives the snapshot something besides the target object that
    // a refused name could disturb.
    createWith({"PelkoTests.Recorder"});
    takeLog();
    const NativeState before = nativeState();
    // The names fail in different ways: wrong case, no namespace, a stray space, abstract or
    // unrelated types, constructors that can't be used, open or malformed generics and an
    // assembly-qualified name. The last one ends in a byte that never occurs in UTF-8. All of them
    // must give false and not an exception.
    const char* const refused[] = {
        "",
        "PelkoTests.Missing",
        "pelkotests.recorder",
        "Recorder",
        " PelkoTests.Recorder",
        "PelkoTests.AbstractComponent",
        "Pelko.Component",
        "PelkoTests.NotAComponent",
        "Pelko.GameObject",
        "System.String",
        "PelkoTests.NeedsArgument",
        "PelkoTests.PrivateConstructor",
        "PelkoTests.Generic`1",
        "PelkoTests.Generic`1[",
        "PelkoTests.Recorder, GameFixtures",
        "PelkoTests.Recorder\xFF",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine().tryCreateComponent(object, name));
    }
    EXPECT_EQ(componentCount(object), 0);
    // The snapshot includes next_object_id, so a refusal that spent an id would show here too.
    EXPECT_EQ(nativeState(), before);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(GameObjects, ANonAsciiClassNameArrivesAsTheSameText) {
    GameObject& object = engine().createGameObject();
    // Черепаха, and the same word with a lower-case first letter.
    EXPECT_TRUE(engine().tryCreateComponent(object, "PelkoTests.\xD0\xA7\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBF\xD0\xB0\xD1\x85\xD0\xB0"));
    // Differs from the class name in the case of one letter, so the match has to be case-sensitive
    // beyond ASCII as well.
    EXPECT_FALSE(engine().tryCreateComponent(object, "PelkoTests.\xD1\x87\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBF\xD0\xB0\xD1\x85\xD0\xB0"));
    // The log gives the class name back, so the text is checked on its way into managed code and
    // out again.
    EXPECT_EQ(takeLog(), "attach:PelkoTests.\xD0\xA7\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBF\xD0\xB0\xD1\x85\xD0\xB0");
    EXPECT_EQ(componentCount(object), 1);
}

TEST_F(GameObjects, AComponentsOwnExceptionReachesTheCaller) {
    GameObject& object = engine().createGameObject();
    struct Case {
        const char* component;
        const char* printed;
    };
    const Case cases[] = {
        {"PelkoTests.ThrowInConstructor", "System.InvalidOperationException: constructor failed on purpose"},
        {"PelkoTests.ThrowOnAttach", "System.InvalidOperationException: attach failed on purpose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        ::testing::internal::CaptureStderr();
        const auto failure = failureOf([&] { engine().tryCreateComponent(object, c.component); });
        const std::string printed = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, "Some C# exception occured");
        // The component's exception itself, not the reflection wrapper around it.
        EXPECT_NE(printed.find(std::string("Unhandled Exception:\n") + c.printed), std::string::npos) << printed;
    }
    // ThrowOnAttach was already constructed when it failed, yet it must not stay in the object's
    // list either.
    EXPECT_EQ(componentCount(object), 0);
}

TEST_F(GameObjects, TheExampleComponentKeepsTheAgeOfItsGameObjectQuietly) {
    static const Mono::Method<double(MonoObject*)> elapsed(fixtureClass("Probe"), "ExampleElapsedSeconds");
    static const Mono::Method<unsigned long long(MonoObject*)> frames(fixtureClass("Probe"), "ExampleFrameCount");
    GameObject& object = createWith({"Pelko.ExampleComponent"});

    ::testing::internal::CaptureStdout();
    engine().updateGameObjects(0.5);
    engine().updateGameObjects(0.25);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // 0.5 and 0.25 are exact in binary, so their sum can be compared with == without a tolerance.
    EXPECT_EQ(elapsed(nullptr, object.getManagedObject()), 0.75);
    EXPECT_EQ(frames(nullptr, object.getManagedObject()), 2u);
}

TEST_F(GameObjects, AFullPoolCreatesNothingAndSpendsNoId) {
    auto& pool = engine().game_object_pool;
    // The pool is empty at this point, so exactly getCapacity() creations fill it and the next one
    // has to fail.
    for (uint32_t i = 0; i < pool.getCapacity(); ++i) engine().createGameObject();
    const NativeState before = nativeState();

    const auto failure = failureOf([] { engine().createGameObject(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "can't put new GameObject to GameObjectPool because it's full");
    EXPECT_TRUE(nativeState() == before);
    // 65535 is the largest value that fits in 16 bits, so an index passed through a signed 16-bit
    // type would come out wrong here.
    EXPECT_EQ(managedIndex(pool.get(65535)), 65535u);
}

}  // namespace
}  // namespace pelko::test
