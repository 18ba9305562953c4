// The camera's maps between world, screen and window, and the view the
// sprite pass applies: both must put the same world point at the same
// pixel.

#include <gtest/gtest.h>

#include "world/Camera.h"

namespace {

using pelko::world::Camera;
using pelko::world::Point;

// Takes sample world points through the camera both ways and compares the results with the
// transform the sprite pass would apply to the same points. The setters, worldToScreen and
// screenToWorld take the screen size, which the camera derives from the window and its logical
// size; viewFor and windowToScreen take the window itself. A camera that nobody has set follows
// the window, and the last two tests pin the numbers for that state, for leaving it and for a
// letterbox.
constexpr Camera::Size window{1280, 720};

TEST(CameraMaps, TheViewPutsWorldPointsWhereWorldToScreenSaysThroughTheLetterbox) {
    struct Case {
        const char* what;
        Point position;
        double zoom;
        double degrees;
        Camera::Size logical;
    };
    const Case cases[] = {
        {"moved", {100, 50}, 1, 0, {}},
        {"zoomed", {0, 0}, 2.5, 0, {}},
        {"turned", {640, 360}, 1, 90, {}},
        {"all three", {-300, 1200}, 0.5, -37, {}},
        {"letterboxed and following", {}, 0, 0, {320, 360}},
        {"letterboxed and turned", {10, 20}, 3, 15, {400, 200}},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.setLogicalSize(c.logical.width, c.logical.height);
        // The logical size must be set first, since it decides the screen size that the setters
        // and maps below are given.
        const Camera::Size screen = camera.screenSize(window);
        // Zoom 0 marks a case that leaves the camera following, so its position and turn are not
        // applied.
        if (c.zoom > 0) {
            camera.setPosition(c.position, screen);
            camera.setZoom(c.zoom, screen);
            camera.setRotationDegrees(c.degrees, screen);
        }
        const pelko::game::View view = camera.viewFor(window);
        ASSERT_FALSE(view.identity) << c.what;
        for (const Point world : {Point{0, 0}, Point{100, -40}, Point{c.position.x + 5, c.position.y}}) {
            const Point on_screen = camera.worldToScreen(world, screen);
            const Point back = camera.screenToWorld(on_screen, screen);
            EXPECT_NEAR(back.x, world.x, 1e-6) << c.what;
            EXPECT_NEAR(back.y, world.y, 1e-6) << c.what;
            // The same point through the pass's map, and from the window back
            // to the screen.
            const pelko::game::Vector2 drawn =
                view.world.apply({static_cast<float>(world.x), static_cast<float>(world.y)});
            // The pass's map ends in window pixels, letterbox included, so it is taken back to
            // screen coordinates before comparing. It works in floats, hence the tolerance of 1e-2
            // instead of 1e-6.
            const Point screen_again = camera.windowToScreen({drawn.x, drawn.y}, window);
            EXPECT_NEAR(screen_again.x, on_screen.x, 1e-2) << c.what;
            EXPECT_NEAR(screen_again.y, on_screen.y, 1e-2) << c.what;
        }
    }
}

TEST(CameraMaps, FollowingTheWindowMapsNothingAndTakingItOverKeepsTheCentre) {
    Camera camera;
    EXPECT_TRUE(camera.viewFor(window).identity);
    EXPECT_EQ(camera.position(window).x, 640);
    // Setting one value ends the following for all of them: the position stays at 640, where a
    // following camera would move to 1000 in a window 2000 wide.
    camera.setZoom(2, window);
    EXPECT_FALSE(camera.followsWindow());
    EXPECT_EQ(camera.position(window).x, 640) << "the other values stay as they showed";
    EXPECT_EQ(camera.position({2000, 1000}).x, 640) << "and no longer follow a resize";
    const Point point = camera.worldToScreen({650, 360}, window);
    // 10 units right of the centre at zoom 2: 640 + 10 * 2.
    EXPECT_DOUBLE_EQ(point.x, 660);
    camera.reset();
    EXPECT_TRUE(camera.viewFor(window).identity);
    EXPECT_EQ(camera.zoom(), 1);
}

TEST(CameraMaps, ALetterboxIsCentredAndScaledToTheNarrowerSide) {
    Camera camera;
    camera.setLogicalSize(320, 360);
    // 1280 / 320 is 4 and 720 / 360 is 2. The smaller scale wins, so the area is 640 wide and
    // starts at (1280 - 640) / 2 = 320.
    const pelko::game::View view = camera.viewFor(window);
    EXPECT_TRUE(view.letterboxed);
    EXPECT_EQ(view.area.x, 320);
    EXPECT_EQ(view.area.y, 0);
    EXPECT_EQ(view.area.w, 640);
    EXPECT_EQ(view.area.h, 720);
    EXPECT_FLOAT_EQ(view.screen.scale, 2);
    // The bar comes off before the scale: (480 - 320) / 2 = 80 and 200 / 2 = 100.
    const Point mouse = camera.windowToScreen({480, 200}, window);
    EXPECT_DOUBLE_EQ(mouse.x, 80);
    EXPECT_DOUBLE_EQ(mouse.y, 100);
}

}  // namespace
