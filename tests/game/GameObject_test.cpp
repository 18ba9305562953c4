/*
 * Checks that a managed object lives exactly as long as a GameObject holds a GC handle to it,
 * through moves, assignments, staging and the slots of a pool. The helpers make managed objects
 * and note a weak handle for each in a list, in the order they were made. A test then lets go of
 * some owners, collects garbage, and counts the weak handles that still have a target. Anything
 * that should be gone has to be made, read and freed on an attached thread before the collection.
 * The layout of Transform and the way it prints are checked here too.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <type_traits>
#include <vector>

#include "RuntimeEnvironment.h"
#include "common/UsefulException.h"
#include "game/GameObject.h"
#include "game/GameObjectPool.h"

namespace pelko::test {
namespace {

using game::GameObject;
using game::GameObjectPool;
using game::Transform;

// A copy would leave two game objects with one handle, and both would free it.
static_assert(!std::is_copy_constructible_v<GameObject>);
static_assert(!std::is_copy_assignable_v<GameObject>);
// With a move that can't throw, a handle never gets stuck half way between its old and its new
// owner.
static_assert(std::is_nothrow_move_constructible_v<GameObject>);

// The transform's layout: an eight-byte field, two pairs of floats, and a
// four-byte field.
static_assert(offsetof(Transform, rotation_degrees) == 0 && sizeof(Transform::rotation_degrees) == 8);
// The fields follow each other without padding: 8 bytes of rotation, then two floats of scale from
// 8 to 16 and two of position from 16 to 24, where z_order begins.
static_assert(offsetof(Transform, scale) == 8 && offsetof(Transform, position) == 16);
static_assert(offsetof(Transform, z_order) == 24 && sizeof(Transform::z_order) == 4);

// Only some fields of the second transform are set, so its text also shows that the scale stays at
// 1 by default.
TEST(Transform, StartsUnscaledAtTheOriginAndPrintsReadably) {
    const GameObject object;
    EXPECT_EQ(object.transform.rotation_degrees, 0.0);
    EXPECT_EQ(object.transform.scale, (game::Vector2{1.0f, 1.0f}));
    EXPECT_EQ(object.transform.position, (game::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(object.transform.z_order, 0);

    std::ostringstream text;
    Transform moved;
    moved.position = {2.5f, -4.0f};
    moved.rotation_degrees = 45.0;
    moved.z_order = 3;
    text << object.transform << " | " << moved;
    EXPECT_EQ(text.str(),
              "Transform{position (0, 0), scale (1, 1), rotation 0 deg, z_order 0} | "
              "Transform{position (2.5, -4), scale (1, 1), rotation 45 deg, z_order 3}");
}

// The conservative collector takes any address left in a register or a stack
// slot for a reference. A test that expects an object to be gone makes and
// frees it on a thread of its own (`onAttachedThread`), whose registers and
// stack go with the thread, so only the handles under test can keep it alive.
[[gnu::noinline]] std::unique_ptr<GameObject> newGameObject(std::vector<uint32_t>& weak) {
    // The managed pointer is only a temporary of this frame. Not being inlined keeps it out of the
    // caller's frame, and the caller gets just the owner and the weak handle.
    return std::make_unique<GameObject>(newCollectableObject(weak));
}

// Whether `object` holds the object behind `weak`, asked in a frame of its own.
[[gnu::noinline]] bool holds(const GameObject& object, uint32_t weak) {
    // The target is null once the object has been collected. Without the null check, a GameObject
    // that holds nothing would match a dead object, as both pointers are null.
    MonoObject* target = mono_gchandle_get_target(weak);
    return target != nullptr && object.getManagedObject() == target;
}

// The weak handles are added in the order of placement, so for a pool that was empty weak[i]
// belongs to the object in slot i.
[[gnu::noinline]] void fillPool(GameObjectPool& pool, int count, std::vector<uint32_t>& weak) {
    for (int i = 0; i < count; ++i) pool.emplace(GameObject(newCollectableObject(weak)));
}

TEST(GameObject, ItsHandleKeepsTheManagedObjectAliveUntilItIsDestroyed) {
    std::vector<uint32_t> weak;
    std::unique_ptr<GameObject> object;
    onAttachedThread([&] { object = newGameObject(weak); });
    // Zero stands for no handle, as the moved-from objects further down show.
    EXPECT_NE(object->getGCHandle(), 0u);
    collectGarbage();
    // The weak handle keeps nothing alive, so the count of 1 is owed to the handle inside the
    // GameObject.
    EXPECT_EQ(countAlive(weak), 1);
    // Reading the managed pointer here would leave its address on this stack, and the second
    // collection could then find the object still referenced.
    onAttachedThread([&] { EXPECT_TRUE(holds(*object, weak[0])); });

    // The destructor frees the handle, and with it goes the last thing that held the object.
    onAttachedThread([&] { object.reset(); });
    collectGarbage();
    EXPECT_EQ(countAlive(weak), 0);
}

// The object has to survive to the end, so this test can make and read it on its own thread: an
// address left on the stack cannot make it fail.
TEST(GameObject, AMoveHandsTheHandleOverAndTheSourceFreesNothing) {
    std::vector<uint32_t> weak;
    auto source = newGameObject(weak);
    const uint32_t handle = source->getGCHandle();
    source->transform.z_order = 7;

    auto constructed = std::make_unique<GameObject>(std::move(*source));
    // The source gives its handle up and goes to 0, so that its destructor has nothing to free.
    EXPECT_EQ(source->getGCHandle(), 0u);
    EXPECT_EQ(source->getManagedObject(), nullptr);
    EXPECT_EQ(constructed->getGCHandle(), handle);
    EXPECT_EQ(constructed->transform.z_order, 7);
    // If the emptied source still freed the handle here, the one now held by `constructed` would
    // be dead, which the checks at the end would show.
    source.reset();

    // The same handover by assignment, into a GameObject that held no handle before.
    GameObject assigned;
    assigned = std::move(*constructed);
    EXPECT_EQ(constructed->getGCHandle(), 0u);
    EXPECT_EQ(assigned.getGCHandle(), handle);
    constructed.reset();

    // Both earlier owners are destroyed, so only the handle in `assigned` can have kept the object
    // alive.
    collectGarbage();
    EXPECT_EQ(countAlive(weak), 1);
    EXPECT_TRUE(holds(assigned, weak[0]));
}

TEST(GameObject, AssigningOverAHandleFreesTheOldOne) {
    std::vector<uint32_t> weak;
    std::unique_ptr<GameObject> replaced;
    onAttachedThread([&] {
        auto kept = newGameObject(weak);
        // Made second, so its object is weak[1], and the one in `kept` is weak[0].
        replaced = newGameObject(weak);
        *replaced = std::move(*kept);
    });
    collectGarbage();
    // The target now holds what the source held. Its own former object is gone, which means the
    // assignment freed the old handle before it took the new one's place or right along with it.
    EXPECT_TRUE(holds(*replaced, weak[0]));
    EXPECT_EQ(countAlive({weak[1]}), 0);
}

// A reload's new managed half waits beside the current one: a commit keeps
// the new one and lets the old go, a drop lets the new one go, and the slot
// (a move, the destructor) carries and frees both.
[[gnu::noinline]] void stageNew(GameObject& object, std::vector<uint32_t>& weak) {
    // Adds another weak handle to the list, so each staged object has the next index.
    object.stageManagedObject(newCollectableObject(weak));
}

TEST(GameObject, AStagedHalfIsKeptByACommitAndLetGoByADrop) {
    std::vector<uint32_t> weak;
    std::unique_ptr<GameObject> object;
    onAttachedThread([&] {
        // The current half is weak[0] and the staged one weak[1].
        object = newGameObject(weak);
        stageNew(*object, weak);
    });
    EXPECT_TRUE(object->hasStagedObject());
    collectGarbage();
    EXPECT_EQ(countAlive(weak), 2) << "both halves are held";
    onAttachedThread([&] { EXPECT_TRUE(holds(*object, weak[0])) << "the current half is still the old one"; });

    // The staged half becomes the current one and the handle of the old one is freed, so nothing
    // is left in waiting.
    onAttachedThread([&] { object->commitStagedObject(); });
    EXPECT_FALSE(object->hasStagedObject());
    collectGarbage();
    EXPECT_EQ(countAlive({weak[0]}), 0);
    onAttachedThread([&] { EXPECT_TRUE(holds(*object, weak[1])); });

    onAttachedThread([&] {
        // This one is weak[2]. Dropping it must not touch the current half, which is still
        // weak[1].
        stageNew(*object, weak);
        object->dropStagedObject();
    });
    collectGarbage();
    EXPECT_EQ(countAlive({weak[2]}), 0);
    onAttachedThread([&] { EXPECT_TRUE(holds(*object, weak[1])); });

    // Moved with both halves, and both freed with the slot.
    onAttachedThread([&] { stageNew(*object, weak); });
    // A move has to take both handles, the current weak[1] and the staged weak[3], and leave the
    // source with neither.
    auto moved = std::make_unique<GameObject>(std::move(*object));
    EXPECT_FALSE(object->hasStagedObject());
    EXPECT_TRUE(moved->hasStagedObject());
    onAttachedThread([&] {
        // The emptied source is destroyed first and may free nothing. The new owner frees both
        // halves, so no object is left.
        object.reset();
        moved.reset();
    });
    collectGarbage();
    EXPECT_EQ(countAlive(weak), 0);
}

TEST(GameObjectPool, DestroyingThePoolFreesEveryHandle) {
    std::vector<uint32_t> weak;
    std::unique_ptr<GameObjectPool> pool;
    onAttachedThread([&] {
        // 256 slots are four bitmap words, and 130 objects fill slots 0 to 129, which reach into
        // the third.
        pool = std::make_unique<GameObjectPool>(256);
        fillPool(*pool, 130, weak);
        // A hole, and a used slot past it in a later word.
        pool->erase(64);
    });
    collectGarbage();
    // 130 were placed, and the one in slot 64 was freed by its erasure.
    EXPECT_EQ(countAlive(weak), 129);

    // The destructor has to get past the hole at slot 64 and free the handles behind it as well.
    onAttachedThread([&] { pool.reset(); });
    collectGarbage();
    EXPECT_EQ(countAlive(weak), 0);
}

TEST(GameObjectPool, EmplaceMovesTheHandleIntoTheSlot) {
    std::vector<uint32_t> weak;
    GameObjectPool pool(64);
    auto source = newGameObject(weak);
    const uint32_t handle = source->getGCHandle();
    const uint32_t index = pool.emplace(std::move(*source));
    EXPECT_EQ(source->getGCHandle(), 0u);
    // With the emptied source gone, only the handle in the slot can keep the object through the
    // collection.
    source.reset();

    EXPECT_EQ(pool.get(index).getGCHandle(), handle);
    collectGarbage();
    EXPECT_TRUE(holds(pool.get(index), weak[0]));
}

TEST(GameObjectPool, EraseFreesTheSlotsHandle) {
    std::vector<uint32_t> weak;
    GameObjectPool pool(64);
    onAttachedThread([&] {
        fillPool(pool, 3, weak);
        // An erasure frees the handle at once and does not wait until the slot is used again. The
        // slots on either side keep theirs.
        pool.erase(1);
    });
    // A free slot can still be read through get, and then shows a GameObject without a handle.
    EXPECT_EQ(pool.get(1).getGCHandle(), 0u);
    collectGarbage();
    EXPECT_TRUE(holds(pool.get(0), weak[0]));
    EXPECT_EQ(countAlive({weak[1]}), 0);
    EXPECT_TRUE(holds(pool.get(2), weak[2]));
}

TEST(GameObjectPool, AFullPoolRefusesAndLeavesTheArgumentItsHandle) {
    std::vector<uint32_t> weak;
    GameObjectPool pool(65536);
    // Filled with game objects that have no managed half, so later a handle other than 0 in some
    // slot could only have come from the refused one.
    for (uint32_t i = 0; i < 65536; ++i) ASSERT_EQ(pool.emplace(GameObject{}), i);
    EXPECT_EQ(pool.getFirstUnusedIndex(), GameObjectPool::no_index);

    auto refused = newGameObject(weak);
    const uint32_t handle = refused->getGCHandle();
    try {
        // std::move only permits the move. As long as emplace checks for room before it takes
        // anything, the refused argument keeps its handle.
        pool.emplace(std::move(*refused));
        FAIL() << "a full pool took another game object";
    } catch (const UsefulException_& failure) {
        EXPECT_EQ(failure.message, "can't put new GameObject to GameObjectPool because it's full");
        EXPECT_EQ(failure.file, "src/game/GameObjectPool.cpp");
        EXPECT_EQ(failure.function, "emplace");
    }
    EXPECT_EQ(refused->getGCHandle(), handle);
    EXPECT_TRUE(holds(*refused, weak[0]));
    EXPECT_EQ(pool.getFirstUnusedIndex(), GameObjectPool::no_index);
    EXPECT_EQ(pool.getNearestUnusedIndex(0), GameObjectPool::no_index);
    // The last slot still has the empty game object it was given, so the refused one has not been
    // written over it.
    EXPECT_EQ(pool.get(65535).getGCHandle(), 0u);
    uint32_t visited = 0;
    // Counts only slots without a handle, so 65536 means both that iteration reached every slot
    // and that none of them took the refused object's handle.
    for (GameObject& object : pool) visited += object.getGCHandle() == 0 ? 1 : 0;
    EXPECT_EQ(visited, 65536u);
}

}  // namespace
}  // namespace pelko::test
