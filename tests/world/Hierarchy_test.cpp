// Parents and children over a real pool: world values carried down at once,
// the refusals, and what leaving the game does to the links.

#include <gtest/gtest.h>

#include <vector>

#include "game/GameObjectPool.h"
#include "world/Hierarchy.h"

namespace {

using pelko::game::GameObject;
using pelko::game::GameObjectPool;
using pelko::game::Vector2;
using pelko::world::Hierarchy;

// Links six pooled objects by slot number and reads their world positions straight from the pool,
// where the hierarchy writes them. A change made through setWorld or setLocal reaches the
// descendants within the call, while a transform written directly into the pool needs worldWritten
// afterwards. Every test starts from a pool and a hierarchy of its own, with no links.
class Links : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i) pool.emplace(GameObject{});
    }
    Vector2 at(uint32_t slot) { return pool.get(slot).transform.position; }
    // The Value picks the argument that counts: the vector for a position or a scale, the last
    // number for a rotation.
    void place(uint32_t slot, Vector2 position) { hierarchy.setWorld(slot, Hierarchy::Value::position, position, 0); }
    std::vector<uint32_t> children(uint32_t slot) {
        std::vector<uint32_t> found;
        // Siblings form a list that ends in none. The tests compare it in order, which is the
        // order in which the children were linked.
        for (uint32_t c = hierarchy.firstChildOf(slot); c != Hierarchy::none; c = hierarchy.nextSiblingOf(c))
            found.push_back(c);
        return found;
    }

    // Declared before the hierarchy, which is constructed from it; members are built in the order
    // of declaration.
    GameObjectPool pool{64};
    Hierarchy hierarchy{pool};
};

TEST_F(Links, EveryDescendantMovesWithItsAncestorAtOnce) {
    // 0 <- 1 <- 2 and 0 <- 3: a chain and a sibling.
    place(0, {100, 100});
    place(1, {110, 100});
    place(2, {120, 100});
    place(3, {100, 150});
    ASSERT_EQ(hierarchy.setParent(1, 0), Hierarchy::Refusal::none);
    ASSERT_EQ(hierarchy.setParent(2, 1), Hierarchy::Refusal::none);
    ASSERT_EQ(hierarchy.setParent(3, 0), Hierarchy::Refusal::none);
    EXPECT_EQ(children(0), (std::vector<uint32_t>{1, 3}));

    // Linking kept the world positions, so the local offsets are (10, 0) for 1 under 0, (10, 0)
    // for 2 under 1 and (0, 50) for 3 under 0. They now count from the origin.
    place(0, {0, 0});
    EXPECT_EQ(at(1), (Vector2{10, 0}));
    EXPECT_EQ(at(2), (Vector2{20, 0}));
    EXPECT_EQ(at(3), (Vector2{0, 50}));
    EXPECT_EQ(at(4), (Vector2{0, 0})) << "not in the family";

    // The offset (10, 0) of 2 turns to (0, -10), since y points down, and is added to 1 at (10,
    // 0).
    hierarchy.setLocal(1, Hierarchy::Value::rotation, {}, 90);
    EXPECT_NEAR(at(2).x, 10, 1e-4);
    EXPECT_NEAR(at(2).y, -10, 1e-4) << "turned about its parent";
    EXPECT_EQ(at(3), (Vector2{0, 50})) << "the sibling of the turned one stays";

    // Written in place (the inspector), then carried down.
    pool.get(0).transform.position = {5, 5};
    hierarchy.worldWritten(0);
    EXPECT_EQ(at(3), (Vector2{5, 55}));
}

TEST_F(Links, CyclesAndParentsOfScaleZeroAreRefusedAndChangeNothing) {
    ASSERT_EQ(hierarchy.setParent(1, 0), Hierarchy::Refusal::none);
    ASSERT_EQ(hierarchy.setParent(2, 1), Hierarchy::Refusal::none);
    // An object under itself, under its grandchild and under its child: each would close a loop
    // that a walk up or down the family never leaves.
    EXPECT_EQ(hierarchy.setParent(0, 0), Hierarchy::Refusal::own_ancestor);
    EXPECT_EQ(hierarchy.setParent(0, 2), Hierarchy::Refusal::own_ancestor);
    EXPECT_EQ(hierarchy.setParent(1, 2), Hierarchy::Refusal::own_ancestor);
    EXPECT_EQ(hierarchy.parentOf(0), Hierarchy::none);
    EXPECT_EQ(hierarchy.parentOf(1), 0u);

    // One axis of 0 is enough to refuse: no local position could give the child its x in the
    // world.
    pool.get(4).transform.scale = {0, 1};
    EXPECT_EQ(hierarchy.setParent(5, 4), Hierarchy::Refusal::parent_not_invertible);
    EXPECT_EQ(hierarchy.parentOf(5), Hierarchy::none);
    // A child whose parent's scale became 0 can't be placed in the world.
    pool.get(4).transform.scale = {1, 1};
    ASSERT_EQ(hierarchy.setParent(5, 4), Hierarchy::Refusal::none);
    // The scale may still become 0 once a child is linked. Only placing the child in the world
    // fails then, which setWorld reports by returning false.
    hierarchy.setWorld(4, Hierarchy::Value::scale, {0, 0}, 0);
    EXPECT_FALSE(hierarchy.setWorld(5, Hierarchy::Value::position, {9, 9}, 0));
}

TEST_F(Links, LeavingTheGameUnlinksBothWaysAndTheChildrenStayWhereTheyAre) {
    place(0, {10, 10});
    place(1, {20, 10});
    place(2, {30, 10});
    place(3, {40, 10});
    for (uint32_t child : {1u, 2u, 3u}) ASSERT_EQ(hierarchy.setParent(child, 0), Hierarchy::Refusal::none);

    // Taking out 2 must join 1 to 3, or the walk over the children would stop early.
    hierarchy.remove(2);  // from the middle of the siblings
    EXPECT_EQ(children(0), (std::vector<uint32_t>{1, 3}));
    hierarchy.remove(0);
    for (uint32_t child : {1u, 3u}) {
        EXPECT_EQ(hierarchy.parentOf(child), Hierarchy::none);
        EXPECT_EQ(hierarchy.nextSiblingOf(child), Hierarchy::none);
    }
    // Under its parent the local position of 3 was (30, 0); unlinked, it has to become the world
    // position.
    EXPECT_EQ(at(3), (Vector2{40, 10}));
    EXPECT_EQ(hierarchy.localOf(3).position, (Vector2{40, 10})) << "its own world values, without a parent";
    // The slot comes back empty for its next object.
    EXPECT_EQ(hierarchy.firstChildOf(0), Hierarchy::none);
    // The former parent goes under its former child. A link left over from before would make this
    // a cycle and be refused.
    ASSERT_EQ(hierarchy.setParent(0, 3), Hierarchy::Refusal::none);
    EXPECT_EQ(children(3), (std::vector<uint32_t>{0}));
}

}  // namespace
