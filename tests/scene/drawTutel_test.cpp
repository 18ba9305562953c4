// The turtle scene in the engine's real window, its pixels read back before
// the UI is drawn over them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "scene/drawTutel.h"
#include "resources/resources.h"
#include "resources/sprite_pixels.h"
#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace {

using std::numbers::pi;

// The scene needs no game.
const pelko::test::RegisterEngineSetup setup({.init = false});

constexpr SDL_FRect sprite_rect{100, 100, 400, 400};
constexpr SDL_FPoint sprite_centre{300, 300};
const SDL_Color clear_colour{35, 35, 50, 255};

pelko::Engine& engine() { return pelko::test::engine(); }

class Scene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pelko::test::ensureWindowOpen();
        const pelko::resources::Resource& png = pelko::resources::getResource("tutel.png");
        std::string bytes(png.size, '\0');
        png.openStream()->read(bytes.data(), static_cast<std::streamsize>(png.size));
        const pelko::test::Frame sprite = pelko::test::decodeSprite(bytes.data(), bytes.size());
        ASSERT_EQ(sprite.width, 512);
        head_in_sprite = *pelko::test::headCentre(sprite);
    }

    void SetUp() override {
        pelko::test::ensureWindowOpen();
        engine().main_window.fps_max = 60;
    }
    void TearDown() override {
        engine().main_window.fps_max = 60;
        engine().frame_callback.reset();
    }

    // One call of the scene inside a frame; the frame as it was before the UI
    // went over it.
    static pelko::test::Frame drawOnce() {
        engine().main_window.beginFrame();
        drawTutel(engine());
        pelko::test::Frame frame = pelko::test::readFrame(engine().main_window.sdl_renderer);
        engine().main_window.endFrame();
        return frame;
    }

    static void drawTimes(int count) {
        for (int i = 0; i < count; ++i) {
            engine().main_window.beginFrame();
            drawTutel(engine());
            engine().main_window.endFrame();
        }
    }

    // Which eighth of a turn counter-clockwise the frame shows, from where the
    // head is; -1 if the head is in none of the eight places.
    static int stepShown(const pelko::test::Frame& frame) {
        const auto head = pelko::test::headCentre(frame);
        if (!head) return -1;
        for (int step = 0; step < 8; ++step) {
            const SDL_FPoint expected = pelko::test::placeOnScreen(head_in_sprite, 512, 512, sprite_rect,
                                                                   sprite_centre, step * pi / 4);
            if (pelko::test::distance(*head, expected) < 3.0) return step;
        }
        return -1;
    }

    static inline SDL_FPoint head_in_sprite{};
};

// Runs first: the scene's counter starts with the program.
TEST_F(Scene, TurnsAnEighthCounterClockwiseEveryFpsMaxCallsAndComesBackUpright) {
    const pelko::test::Frame first = drawOnce();  // call 1
    ASSERT_EQ(first.width, 1280);

    // Upright, inside (100, 100, 400, 400) and nowhere else.
    const auto [left, top, right, bottom] = pelko::test::drawnBox(first, clear_colour);
    EXPECT_GE(left, 100);
    EXPECT_GE(top, 100);
    EXPECT_LT(right, 500);
    EXPECT_LT(bottom, 500);
    EXPECT_GT(right - left, 300);
    EXPECT_GT(bottom - top, 350);
    EXPECT_EQ(stepShown(first), 0);
    EXPECT_LT(pelko::test::headCentre(first)->y, 200) << "head up";

    drawTimes(57);                                 // calls 2 to 58
    EXPECT_EQ(drawOnce(), first) << "call 59 is still upright";
    const pelko::test::Frame turned = drawOnce();  // call 60
    EXPECT_EQ(stepShown(turned), 1);
    const SDL_FPoint head = *pelko::test::headCentre(turned);
    EXPECT_LT(head.x, 250) << "45 degrees counter-clockwise puts the head up and to the left";
    EXPECT_LT(head.y, 250);

    for (int step = 2; step <= 8; ++step) {
        drawTimes(59);  // up to call 60 * step - 1
        const pelko::test::Frame frame = drawOnce();
        EXPECT_EQ(stepShown(frame), step % 8) << "call " << 60 * step;
        if (step == 8) {
            EXPECT_EQ(frame, first) << "eight steps bring it back exactly";
        }
    }
    EXPECT_EQ(engine().textures.size(), 1u) << "the image was decoded once";
}

TEST_F(Scene, ANewFpsMaxTakesEffectAtOnce) {
    engine().main_window.fps_max = 1;  // one step per call
    const int before = stepShown(drawOnce());
    ASSERT_NE(before, -1);
    EXPECT_EQ(stepShown(drawOnce()), (before + 1) % 8);
    EXPECT_EQ(stepShown(drawOnce()), (before + 2) % 8);

    engine().main_window.fps_max = -1;  // clockwise
    const int back = stepShown(drawOnce());
    EXPECT_EQ(stepShown(drawOnce()), (back + 7) % 8);

    engine().main_window.fps_max = 0;  // no cap: held upright, no division by zero
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stepShown(drawOnce()), 0);
}

TEST_F(Scene, WhileTheErrorWindowIsShownTheCounterStandsStill) {
    engine().main_window.fps_max = 1;
    bool fail_next = false;
    int scene_calls = 0;
    engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
        if (fail_next) {
            fail_next = false;
            throw std::string("scene test failure");
        }
        ++scene_calls;
        drawTutel(engine());
    });
    pelko::test::frames(1);
    const int before = stepShown(drawOnce());
    ASSERT_NE(before, -1);

    fail_next = true;
    pelko::test::frames(2);  // the failing frame, then the first that shows the error
    ASSERT_TRUE(pelko::test::windowShown("ERROR"));
    scene_calls = 0;
    pelko::test::frames(13);  // 13 is no whole number of turns at one step per call
    EXPECT_EQ(scene_calls, 0);

    pelko::test::click(pelko::test::closeButtonOf("ERROR"));
    pelko::test::frames(1);
    ASSERT_FALSE(pelko::test::windowShown("ERROR"));
    // The frames since the window closed each called the scene once.
    const int resumed = scene_calls;
    EXPECT_GE(resumed, 1);
    EXPECT_EQ(stepShown(drawOnce()), (before + resumed + 1) % 8) << "turning resumes where it stopped";
}

TEST_F(Scene, TheUiTextUsesTheEmbeddedFontAtTheWindowsDensity) {
    const ImFont* font = ImGui::GetIO().FontDefault;
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->ConfigData, nullptr);
    const float dpi = engine().main_window.getDPI();
    EXPECT_FLOAT_EQ(dpi, std::sqrt(2.0f)) << "Xvfb's drawable is as large as the window";
    EXPECT_STREQ(font->ConfigData->Name, "DroidSans 19px");
    // Asked for at 14 * dpi = 19.79899 pixels; the atlas may round the size
    // down to whole pixels when it builds.
    EXPECT_GE(font->ConfigData->SizePixels, 19.0f);
    EXPECT_LE(font->ConfigData->SizePixels, 14.0f * dpi);
    EXPECT_EQ(font->ConfigData->FontDataSize,
              static_cast<int>(pelko::resources::getResource("fonts/DroidSans.ttf").size));
    EXPECT_TRUE(font->IsLoaded()) << "the atlas was built with it for the frames drawn";
}

// Last: the loop's own close step, which must let the textures go first.
TEST_F(Scene, ClosingTheWindowReleasesTheTexturesBeforeTheRenderer) {
    drawOnce();
    ASSERT_EQ(engine().textures.size(), 1u);
    pelko::test::pushQuit();
    engine().startLoop();
    EXPECT_EQ(engine().textures.size(), 0u);
}

}  // namespace
