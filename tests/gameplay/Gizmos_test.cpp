// Debug lines drawn from C#, read back from the renderer after the sprite
// pass, in a real window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "GameplayEnvironment.h"
#include "support/ScreenPixels.h"
#include "support/UiInput.h"

namespace pelko::test {
namespace {

using Spot = std::pair<int, int>;

class GizmosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureWindowOpen();
        clearScene();
        probe<void(Mono::Bool)>("GizmoDrawer", "SetDrawing")(nullptr, Mono::Bool(true));
        makeScenario("GizmoDrawer");
        // Each frame's drawing, before the UI goes over it.
        engine().frame_callback = std::make_shared<std::function<void(double)>>([this](double) {
            for (auto& [spot, colour] : seen)
                colour = pixelAt(engine().main_window.sdl_renderer, spot.first, spot.second);
        });
    }
    void TearDown() override {
        engine().frame_callback.reset();
        clearScene();
    }

    void frame(double seconds = 1.0 / 60.0) { engine().tryDrawFrame(seconds); }

    static bool is(SDL_Color colour, Uint8 r, Uint8 g, Uint8 b) {
        return colour.r == r && colour.g == g && colour.b == b;
    }

    std::map<Spot, SDL_Color> seen{
        {{400, 300}, {}},  // on the line
        {{400, 302}, {}},  // beside it
        {{200, 450}, {}},  // the rectangle's left side
        {{300, 500}, {}},  // its bottom
        {{300, 450}, {}},  // inside it
        {{950, 450}, {}},  // the circle's rightmost point
        {{900, 400}, {}},  // its top
        {{900, 450}, {}},  // its centre
        {{400, 600}, {}},  // the transparent line
    };
};

TEST_F(GizmosTest, LinesRectanglesAndCirclesAreDrawnOverTheSpritesWhereTheGameSaid) {
    ASSERT_TRUE(probe<Mono::Bool()>("GizmoDrawer", "Enabled")(nullptr));
    frame();
    const SDL_Color background = seen[{400, 302}];
    EXPECT_TRUE(is(seen[{400, 300}], 255, 0, 0));
    EXPECT_FALSE(is(background, 255, 0, 0));
    EXPECT_TRUE(is(seen[{200, 450}], 0, 255, 0));
    EXPECT_TRUE(is(seen[{300, 500}], 0, 255, 0));
    EXPECT_FALSE(is(seen[{300, 450}], 0, 255, 0)) << "an outline, not a filled rectangle";
    EXPECT_TRUE(is(seen[{950, 450}], 0, 0, 255));
    EXPECT_TRUE(is(seen[{900, 400}], 0, 0, 255));
    EXPECT_FALSE(is(seen[{900, 450}], 0, 0, 255));
    EXPECT_TRUE(is(seen[{400, 600}], background.r, background.g, background.b)) << "alpha 0 blends to nothing";
}

// In world space: a camera taken 50 pixels down draws the line 50 pixels
// higher, as it does the sprites.
TEST_F(GizmosTest, LinesFollowTheCameraAsTheSpritesDo) {
    engine().world.camera.setPosition({640.0, 360.0 + 50.0}, {1280, 720});
    seen[{400, 250}] = {};
    frame();
    frame();
    EXPECT_TRUE(is(seen[{400, 250}], 255, 0, 0)) << "the line moved with the camera";
    EXPECT_FALSE(is(seen[{400, 300}], 255, 0, 0)) << "the line stayed where the window's pixels are";
    engine().world.camera.reset();
}

TEST_F(GizmosTest, LinesLastUntilTheNextUpdatePassAlsoWhilePausedAndGoWhenNotDrawnAgain) {
    frame();
    ASSERT_TRUE(is(seen[{400, 300}], 255, 0, 0));
    auto& controls = engine().main_window.inspector_controls;
    controls.paused = true;
    probe<void(Mono::Bool)>("GizmoDrawer", "SetDrawing")(nullptr, Mono::Bool(false));
    frame();
    frame();
    EXPECT_TRUE(is(seen[{400, 300}], 255, 0, 0)) << "a paused game's lines went";
    controls.paused = false;
    frame();
    EXPECT_FALSE(is(seen[{400, 300}], 255, 0, 0)) << "a line stayed without being drawn again";
    EXPECT_EQ(engine().gizmos.lineCount(), 0u);
}

TEST_F(GizmosTest, WhileErrorIsShownTheLinesStayDrawnWithTheFrozenSprites) {
    probe<void(Mono::Bool)>("GizmoDrawer", "SetFail")(nullptr, Mono::Bool(true));
    ::testing::internal::CaptureStderr();
    frames(3);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(windowShown("ERROR"));
    SDL_Window* window = engine().main_window.sdl_window;
    // The line's left end and the circle's right, clear of "ERROR".
    EXPECT_TRUE(is(screenPixel(window, 110, 300), 255, 0, 0));
    EXPECT_TRUE(is(screenPixel(window, 950, 450), 0, 0, 255));
    click(closeButtonOf("ERROR"));
    frames(2);
    ASSERT_FALSE(windowShown("ERROR"));
}

TEST_F(GizmosTest, TurnedOffNothingIsKeptOrDrawn) {
    engine().gizmos.setEnabled(false);
    frame();
    EXPECT_FALSE(probe<Mono::Bool()>("GizmoDrawer", "Enabled")(nullptr));
    EXPECT_EQ(engine().gizmos.lineCount(), 0u);
    EXPECT_FALSE(is(seen[{400, 300}], 255, 0, 0));
    engine().gizmos.setEnabled(true);
}

}  // namespace
}  // namespace pelko::test
