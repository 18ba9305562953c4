// Which point a sprite's turned and scaled rectangle covers, and where its
// corners are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Picking.h"

namespace {

using pelko::game::Sprite;
using pelko::game::Transform;
using pelko::game::Vector2;

// Apart from the scale 0 case no probe lies on an edge, so the test leaves open which side an edge
// belongs to.
TEST(SpriteShape, CoversItsTurnedAndScaledRectangle) {
    struct Case {
        std::string what;
        Vector2 size;
        Transform transform;
        std::vector<Vector2> inside;
        std::vector<Vector2> outside;
    };
    const Vector2 at{100, 100};
    // A 40 by 20 sprite at (100, 100) spans x 80 to 120 and y 90 to 110; turned by 90 degrees it
    // spans x 90 to 110, so (115, 100) drops out. At 45 degrees the square reaches 20 * sqrt(2),
    // about 28.3, along the axes: (100, 127) is in, while (118, 118), inside the upright square,
    // is out. Scale 0 leaves no area, so even the centre is outside.
    const std::vector<Case> cases = {
        {"upright, 40 by 20", {40, 20}, {0, {1, 1}, at, 0},
         {{100, 100}, {119, 109}, {81, 91}}, {{121, 100}, {100, 111}, {79, 100}}},
        {"scaled 2 across", {40, 20}, {0, {2, 1}, at, 0}, {{139, 100}, {61, 100}}, {{141, 100}, {100, 111}}},
        {"mirrored", {40, 20}, {0, {-1, -1}, at, 0}, {{119, 109}, {81, 91}}, {{121, 100}, {100, 111}}},
        {"turned 90 degrees", {40, 20}, {90, {1, 1}, at, 0}, {{100, 119}, {109, 81}}, {{115, 100}, {100, 121}}},
        {"turned 45 degrees", {40, 40}, {45, {1, 1}, at, 0},
         {{100, 127}, {127, 100}}, {{118, 118}, {82, 82}, {100, 130}}},
        {"scale 0", {40, 40}, {0, {0, 1}, at, 0}, {}, {{100, 100}}},
    };
    for (const Case& c : cases) {
        Sprite sprite;
        sprite.size = c.size;
        for (const Vector2 point : c.inside)
            EXPECT_TRUE(pelko::game::spriteCovers(sprite, c.transform, point))
                << c.what << ": (" << point.x << ", " << point.y << ") should be inside";
        for (const Vector2 point : c.outside)
            EXPECT_FALSE(pelko::game::spriteCovers(sprite, c.transform, point))
                << c.what << ": (" << point.x << ", " << point.y << ") should be outside";
    }
}

TEST(SpriteShape, CornersGoAroundTheTurnedRectangle) {
    Sprite sprite;
    sprite.size = {40, 20};
    // Counter-clockwise on screen: the top left corner goes to the bottom
    // left, y down.
    const auto corners = pelko::game::spriteCorners(sprite, {90, {1, 1}, {100, 100}, 0});
    // The order is top left, top right, bottom right, bottom left of the unturned sprite. The turn
    // takes an offset (x, y) to (y, -x): top left (-20, -10) becomes (-10, 20), which is (90,
    // 120).
    const Vector2 expected[4] = {{90, 120}, {90, 80}, {110, 80}, {110, 120}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(expected[i].x, corners[static_cast<size_t>(i)].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(expected[i].y, corners[static_cast<size_t>(i)].y, 1e-3f) << "corner " << i;
    }
}

}  // namespace
