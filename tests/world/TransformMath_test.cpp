// A child's world transform from its parent's and its own, and back, checked
// against plain affine matrices: what a parent's frame does to the corners
// of its child's drawn rectangle must be what the child's own world
// transform does to them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "world/TransformMath.h"

namespace {

using pelko::game::Transform;
using pelko::game::Vector2;
using pelko::world::localOf;
using pelko::world::worldOf;

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
    // The defaults are the identity, so a root's frame can be combined with an untouched Affine
    // like any other.
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    // Applies this map first and the outer one second, so a child's frame calls it with its
    // parent's. The reverse order would turn and scale the parent's position by the child.
    Affine then(const Affine& outer) const {
        return {outer.a * a + outer.b * d, outer.a * b + outer.b * e, outer.a * c + outer.b * f + outer.c,
                outer.d * a + outer.e * d, outer.d * b + outer.e * e, outer.d * c + outer.e * f + outer.f};
    }
    std::array<double, 2> apply(double x, double y) const { return {a * x + b * y + c, d * x + e * y + f}; }
};

// Scale, then turn counter-clockwise on screen (y down), then move: how a
// sprite is drawn.
Affine frameOf(const Transform& t) {
    // With y down, a turn by 90 degrees takes (1, 0) to (0, -1), which is up on screen; that is
    // why the minus sign stands in the second row.
    const double r = t.rotation_degrees * std::numbers::pi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs * t.scale.x, sn * t.scale.y, t.position.x, -sn * t.scale.x, cs * t.scale.y, t.position.y};
}

Transform make(float x, float y, double degrees, float sx, float sy) {
    Transform t;
    t.position = {x, y};
    t.rotation_degrees = degrees;
    t.scale = {sx, sy};
    return t;
}

void expectSameFrame(const Affine& expected, const Transform& world, const char* what) {
    // The origin shows the position alone, the points on the axes add turn and scale, and (-7, 3)
    // mixes both axes. Comparing drawn points rather than fields accepts any turn and scale that
    // draw the same.
    for (const auto& [x, y] : {std::array<double, 2>{0, 0}, {10, 0}, {0, 10}, {-7, 3}}) {
        const auto want = expected.apply(x, y);
        const auto got = frameOf(world).apply(x, y);
        EXPECT_NEAR(got[0], want[0], 1e-3) << what << " at (" << x << ", " << y << ")";
        EXPECT_NEAR(got[1], want[1], 1e-3) << what << " at (" << x << ", " << y << ")";
    }
}

TEST(TransformMath, ThreeDeepWorldValuesDrawWhatTheParentsFramesDoAndGoBackToTheLocalOnes) {
    struct Case {
        const char* what;
        std::array<Transform, 3> locals;  // root, child, grandchild
    };
    // Every scale here has the same size on both axes, apart from its sign. An unequal one above a
    // turned child would shear it, and a position, a turn and a scale can't express that. A mirror
    // reverses the turns below it: 40 degrees under a parent mirrored across at 30 draws like -10
    // with the mirror kept.
    const Case cases[] = {
        {"moves only", {make(100, 50, 0, 1, 1), make(10, -5, 0, 1, 1), make(3, 4, 0, 1, 1)}},
        {"turns", {make(100, 50, 90, 1, 1), make(10, 0, 30, 1, 1), make(5, 5, -45, 1, 1)}},
        {"uniform scales", {make(0, 0, 20, 2, 2), make(10, 0, 0, 0.5f, 0.5f), make(4, 4, 10, 3, 3)}},
        {"a parent mirrored across", {make(200, 100, 30, -1, 1), make(20, 10, 40, 1, 1), make(5, 0, 15, 1, 1)}},
        {"mirrored both ways is a half turn", {make(0, 0, 0, -2, -2), make(10, 5, 30, 1, 1), make(3, 0, 60, 1, 1)}},
        {"a mirrored child under a turned parent", {make(50, 50, 45, 1, 1), make(10, 0, 20, 1, -1), make(5, 5, 30, 1, 1)}},
        {"mirrors at every level", {make(10, 20, 10, 1, -1), make(10, 0, 20, -1, 1), make(4, 2, 30, -1, -1)}},
    };
    for (const Case& c : cases) {
        Affine expected;
        Transform parent_world;
        std::vector<Transform> worlds;
        for (size_t level = 0; level < c.locals.size(); ++level) {
            const Transform& local = c.locals[level];
            // The expected frame grows by matrices alone, from the level's own frame outwards
            // through its ancestors, so it doesn't depend on worldOf.
            expected = frameOf(local).then(expected);
            const Transform world = level == 0 ? local : worldOf(parent_world, local);
            expectSameFrame(expected, world, c.what);
            if (level > 0) {
                // The way back must return the very values that went in, not an equal drawing such
                // as a half turn in place of two mirrors. Positions are floats, so they get the
                // wider tolerance.
                const auto back = localOf(parent_world, world);
                ASSERT_TRUE(back.has_value()) << c.what;
                EXPECT_NEAR(back->position.x, local.position.x, 1e-3) << c.what << " level " << level;
                EXPECT_NEAR(back->position.y, local.position.y, 1e-3) << c.what << " level " << level;
                EXPECT_NEAR(back->rotation_degrees, local.rotation_degrees, 1e-9) << c.what << " level " << level;
                EXPECT_NEAR(back->scale.x, local.scale.x, 1e-6) << c.what << " level " << level;
                EXPECT_NEAR(back->scale.y, local.scale.y, 1e-6) << c.what << " level " << level;
            }
            // Moved on only after localOf has used the old parent.
            parent_world = world;
        }
    }
}

TEST(TransformMath, AParentOfUnequalScaleStretchesWhereItsChildStands) {
    const Transform parent = make(0, 0, 90, 2, 1);
    // The child itself isn't turned, so the unequal scale causes no shear and simply multiplies
    // into its own.
    const Transform world = worldOf(parent, make(10, 10, 0, 1, 1));
    // (20, 10) turned a quarter counter-clockwise: (10, -20).
    EXPECT_NEAR(world.position.x, 10, 1e-4);
    EXPECT_NEAR(world.position.y, -20, 1e-4);
    EXPECT_EQ(world.scale, (Vector2{2, 1}));
    EXPECT_DOUBLE_EQ(world.rotation_degrees, 90);
}

TEST(TransformMath, NoLocalValueReachesTheWorldUnderAParentOfScaleZero) {
    // Either axis at 0 loses a coordinate for good, while -1 only mirrors and can be undone.
    EXPECT_FALSE(localOf(make(0, 0, 0, 0, 1), make(5, 5, 0, 1, 1)).has_value());
    EXPECT_FALSE(localOf(make(0, 0, 0, 1, 0), make(5, 5, 0, 1, 1)).has_value());
    EXPECT_TRUE(localOf(make(0, 0, 0, -1, 1), make(5, 5, 0, 1, 1)).has_value());
}

TEST(TransformMath, TheChildKeepsItsOwnZOrder) {
    Transform parent = make(0, 0, 0, 1, 1);
    parent.z_order = 7;
    Transform local = make(1, 1, 0, 1, 1);
    // The result must be -3, neither the parent's 7 nor their sum, 4.
    local.z_order = -3;
    EXPECT_EQ(worldOf(parent, local).z_order, -3);
}

}  // namespace
