/*
 * Drives one shared engine frame by frame with synthetic SDL input and checks the frame callback,
 * the handling of failures, the debug window and the end of the loop. The fixture installs a
 * callback that counts its calls, opens the window and lets it settle before a test begins. Tests
 * then swap the callback, queue events and run frames, and read the effect from windows, standard
 * error, pixels or engine fields. As the engine outlives a test, changed settings have to be put
 * back.
 */
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/EngineHost.h"
#include "support/TestMenu.h"
#include "support/UiInput.h"

namespace {

using pelko::test::click;  // spread over frames: the UI sees press and release

// The frame loop and the window need no game.
const pelko::test::RegisterEngineSetup setup({.init = false});

// Gives the tests a settled window, no error on show and a callback count of zero. A test may
// replace the callback, but the count then moves only if the new one increments it.
class EngineFrames : public ::testing::Test {
protected:
    void SetUp() override {
        engine().frame_callback = std::make_shared<std::function<void(double)>>([this](double) { ++callbacks; });
        pelko::test::ensureWindowOpen();
        frames(2);
        ASSERT_FALSE(pelko::test::windowShown("ERROR")) << "an earlier test left the error window open";
        // The two settling frames ran the callback as well, so the count starts over here.
        callbacks = 0;
    }
    void TearDown() override {
        if (pelko::test::windowShown("ERROR")) closeErrorWindow();
        // The callback installed in SetUp captures the fixture, which is destroyed after the test
        // while the engine lives on, so the engine must not keep it.
        engine().frame_callback.reset();
        engine().main_window.show_debug_window = true;
    }

    static pelko::Engine& engine() { return pelko::test::engine(); }
    static void frames(int count) { pelko::test::frames(count); }

    static void closeErrorWindow() {
        click(pelko::test::closeButtonOf("ERROR"));
        // One more frame after the click, so that the window list reflects the closing.
        frames(1);
    }

    int callbacks = 0;
};

// One frame that fails, then the state the barrier leaves behind.
TEST_F(EngineFrames, EveryKindOfFailureBecomesItsOwnTextAndPausesTheGame) {
    struct Case {
        std::function<void()> raise;
        std::string text;
    };
    // The int and the double share one text: for types without a handler of their own the value is
    // not reported.
    const Case cases[] = {
        {[] { throw std::runtime_error("boom"); }, "Catched exception: boom"},
        {[] { throw "cptr"; }, "Catched error message (const char*): cptr"},
        {[] { throw std::string("str"); }, "Catched error message (std::string): str"},
        {[] { throw 111; }, "Catched unknown error"},
        {[] { throw 1.5; }, "Catched unknown error"},
    };
    for (const Case& c : cases) {
        engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
            ++callbacks;
            c.raise();
        });
        callbacks = 0;
        testing::internal::CaptureStderr();
        // Exactly one frame runs under capture, so standard error holds one report and the
        // callback has run once.
        frames(1);
        EXPECT_EQ(c.text + "\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(1, callbacks);

        // From the next frame on "ERROR" stands in for the game.
        frames(3);
        EXPECT_TRUE(pelko::test::windowShown("ERROR")) << c.text;
        EXPECT_EQ(1, callbacks) << "the frame callback ran while the error was shown";

        // The throwing callback has to go before the window is closed, or the first resumed frame
        // would fail again and bring the error back. The count is not reset: it stands at 1 from
        // the failing frame, so a resumed game brings it to 2 or more.
        engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) { ++callbacks; });
        closeErrorWindow();
        frames(1);
        EXPECT_FALSE(pelko::test::windowShown("ERROR"));
        EXPECT_GE(callbacks, 2) << "the game did not resume after the error window was closed";
    }
}

TEST_F(EngineFrames, TheGameClockCountsUpdatedFramesOnly) {
    engine().game_clock = {};
    frames(2);
    EXPECT_EQ(2, engine().game_clock.frame_count);
    // Doubling 1/60 is exact in binary, so plain equality holds for two frames. Adding a third
    // sixtieth can round, which is why the later check allows a small tolerance.
    EXPECT_EQ(2.0 / 60.0, engine().game_clock.total_seconds);

    engine().frame_callback = std::make_shared<std::function<void(double)>>([](double) { throw 1; });
    testing::internal::CaptureStderr();
    frames(1);
    testing::internal::GetCapturedStderr();
    engine().frame_callback.reset();
    // The failing frame was updated; the frames that show "ERROR" are not.
    frames(4);
    ASSERT_TRUE(pelko::test::windowShown("ERROR"));
    // Two normal frames and the failing one make 3; the four frames that show the error add
    // nothing.
    EXPECT_EQ(3, engine().game_clock.frame_count);
    EXPECT_DOUBLE_EQ(3.0 / 60.0, engine().game_clock.total_seconds);

    closeErrorWindow();
    // No callback is set by now, so this also shows that the clock advances without one.
    EXPECT_GT(engine().game_clock.frame_count, 3);
}

TEST_F(EngineFrames, AnEmptyCallbackFunctionIsABadFunctionCall) {
    // The shared pointer is set but the function inside it is empty, so calling it throws
    // std::bad_function_call. A null pointer, as after reset(), means that there is no callback to
    // run.
    engine().frame_callback = std::make_shared<std::function<void(double)>>();
    testing::internal::CaptureStderr();
    frames(1);
    // The text of what() differs between standard libraries, so it is asked for at run time.
    EXPECT_EQ(std::string("Catched exception: ") + std::bad_function_call().what() + "\n",
              testing::internal::GetCapturedStderr());
    engine().frame_callback.reset();
    frames(1);
    EXPECT_TRUE(pelko::test::windowShown("ERROR"));
}

TEST_F(EngineFrames, TestMenuRaisesEachKindFromRealInput) {
    std::vector<pelko::test::TestMenuReport> cases = pelko::test::testMenuReports();
    // A further failure while "ERROR" is shown replaces its text.
    cases.push_back(cases[2]);
    for (const pelko::test::TestMenuReport& c : cases) {
        // Both values are taken before the menu is used, because choosing an item runs frames of
        // its own. On the first pass no error is shown yet and the callback may still run in those
        // frames; later passes start with the error open, so the count must stand still.
        const bool error_shown_before = pelko::test::windowShown("ERROR");
        const int callbacks_before = callbacks;
        testing::internal::CaptureStderr();
        pelko::test::chooseTestMenuItem(c.row);
        const std::string error_output = testing::internal::GetCapturedStderr();
        // The start and the end of the report are compared; what lies between them is left open.
        EXPECT_TRUE(error_output.starts_with(c.starts)) << error_output;
        EXPECT_TRUE(error_output.ends_with(c.ends)) << error_output;

        frames(2);
        EXPECT_TRUE(pelko::test::windowShown("ERROR")) << "row " << c.row;
        EXPECT_TRUE(pelko::test::windowShown("bg_window"));
        EXPECT_TRUE(pelko::test::windowShown("Debug Options"));
        if (error_shown_before) {
            EXPECT_EQ(callbacks_before, callbacks);
        }
    }
    const int paused_at = callbacks;
    frames(3);
    EXPECT_EQ(paused_at, callbacks);
    closeErrorWindow();
    frames(2);
    EXPECT_GT(callbacks, paused_at);
}

TEST_F(EngineFrames, DebugOptionsClosedWithItsCloseButtonComesBackFromTheViewMenu) {
    frames(1);
    // ImGui keeps a window's object after the window stops being drawn, so this pointer can still
    // be read once it has been closed and reopened. The position is copied, since the object's own
    // would change along with the window.
    const ImGuiWindow* debug = pelko::test::findWindow("Debug Options");
    ASSERT_TRUE(pelko::test::windowShown("Debug Options"));
    const ImVec2 placed = debug->Pos;

    click(pelko::test::closeButtonOf("Debug Options"));
    frames(2);
    EXPECT_FALSE(pelko::test::windowShown("Debug Options"));
    // The close button and the menu item act on the same flag, so the flag is checked along with
    // what is on screen.
    EXPECT_FALSE(engine().main_window.show_debug_window);

    click(pelko::test::mainMenu("view", "test"));
    frames(2);  // the menu lays itself out before it is shown
    ASSERT_TRUE(pelko::test::windowShown("##Menu_00"));
    click(pelko::test::menuItem(0));
    frames(2);
    EXPECT_TRUE(pelko::test::windowShown("Debug Options"));
    EXPECT_TRUE(engine().main_window.show_debug_window);
    EXPECT_FALSE(pelko::test::windowShown("##Menu_00")) << "choosing the item closes the menu";
    EXPECT_EQ(debug->Pos.x, placed.x) << "back where it was";
    EXPECT_EQ(debug->Pos.y, placed.y);
}

TEST_F(EngineFrames, TypedFpsMaxIsWhatTheCapReadsAfterThatFrame) {
    ASSERT_EQ(60, engine().main_window.fps_max);
    click(pelko::test::widgetRow("Debug Options", 1, 0.2f));
    SDL_Window* window = engine().main_window.sdl_window;
    // Ctrl+A selects the old number so that the typed text replaces it; otherwise 120 could be
    // added to the 60 already there.
    pelko::test::key(window, SDLK_a, SDL_SCANCODE_A, true, KMOD_LCTRL);
    pelko::test::key(window, SDLK_a, SDL_SCANCODE_A, false);
    frames(2);
    pelko::test::text(window, "120");
    // What is typed applies when Enter is pressed, within the frame that
    // sees it; the loop's cap reads the field right after that frame.
    frames(1);
    EXPECT_EQ(60, engine().main_window.fps_max) << "applied before Enter";
    pelko::test::key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    pelko::test::key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    frames(1);
    EXPECT_EQ(120, engine().main_window.fps_max);
    // The engine is shared, and this test itself begins by requiring 60.
    engine().main_window.fps_max = 60;
}

TEST_F(EngineFrames, ColourChosenInTheColourEditClearsTheNextFrames) {
    SDL_Color seen{};
    // The pixel is read inside the callback, during the frame, and overwritten on the next one, so
    // after several frames the variable holds the latest colour.
    engine().frame_callback = std::make_shared<std::function<void(double)>>(
        [&](double) { seen = pelko::test::pixelAt(engine().main_window.sdl_renderer, 1270, 710); });
    SDL_Window* window = engine().main_window.sdl_window;
    // Ctrl+click turns the red channel's drag field into a text entry.
    const ImVec2 red = pelko::test::widgetRow("Debug Options", 0, 0.05f);
    // The pointer, the Ctrl key and the button get a frame each, so the field is hovered and Ctrl
    // is already down when the press arrives. Without Ctrl the press would begin a drag.
    pelko::test::moveMouse(window, red);
    frames(1);
    pelko::test::key(window, SDLK_LCTRL, SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
    frames(1);
    pelko::test::mouseButton(window, red, true);
    frames(1);
    pelko::test::mouseButton(window, red, false);
    pelko::test::key(window, SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
    frames(2);
    pelko::test::key(window, SDLK_a, SDL_SCANCODE_A, true, KMOD_LCTRL);
    pelko::test::key(window, SDLK_a, SDL_SCANCODE_A, false);
    frames(1);
    pelko::test::text(window, "200");
    pelko::test::key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    pelko::test::key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    // The first of these frames can take in the typed value; the following ones are cleared with
    // it.
    frames(3);
    EXPECT_EQ(200, seen.r);
    // Green, blue and alpha keep their defaults, which shows that the edit reached the red channel
    // alone.
    EXPECT_EQ(35, seen.g);
    EXPECT_EQ(50, seen.b);
    EXPECT_EQ(255, seen.a);
    EXPECT_EQ(1.0f, engine().main_window.clear_color.w);
    // Puts the default back for the tests that follow; the next one expects exactly 35, 35, 50.
    engine().main_window.clear_color = ImVec4(35.0f / 255.0f, 35.0f / 255.0f, 50.0f / 255.0f, 1.0f);
}

TEST_F(EngineFrames, AFirstFrameIsClearedToTheDefaultColour) {
    SDL_Color seen{};
    engine().frame_callback = std::make_shared<std::function<void(double)>>(
        [&](double) { seen = pelko::test::pixelAt(engine().main_window.sdl_renderer, 1270, 710); });
    frames(1);
    EXPECT_EQ(35, seen.r);
    EXPECT_EQ(35, seen.g);
    EXPECT_EQ(50, seen.b);
    EXPECT_EQ(255, seen.a);
}

// These end the loop and with it the window; SetUp opens a new one.
TEST_F(EngineFrames, AQuitEndsTheLoopBeforeAnyFrameAndClosesTheWindow) {
    // The quit is queued before the loop starts, so its first poll finds it and startLoop returns.
    // The count is still the zero left by SetUp, which proves that no game frame ran.
    pelko::test::pushQuit();
    engine().startLoop();
    EXPECT_EQ(0, callbacks);
    EXPECT_FALSE(engine().loop_running);
    // Zero means that SDL's video subsystem is shut down, and the null context that ImGui is gone
    // too, so closing takes down more than the window.
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_EQ(nullptr, ImGui::GetCurrentContext());
}

TEST_F(EngineFrames, StartingTheLoopFromInsideAFrameIsAbsorbed) {
    std::string nested_failure;
    engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
        ++callbacks;
        // The quit goes in before the nested call, because that call throws and nothing after it
        // would run. The outer loop absorbs the exception, finishes the frame and then finds the
        // quit, so the callback runs once.
        pelko::test::pushQuit();
        engine().startLoop();
    });
    testing::internal::CaptureStderr();
    engine().startLoop();
    const std::string error_output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, callbacks);
    EXPECT_TRUE(error_output.starts_with("Catched exception: loop is running already\n    at src/engine/Engine.cpp:"))
        << error_output;
    EXPECT_TRUE(error_output.ends_with(" in startLoop\n")) << error_output;
    // TearDown closes the error window before it drops the callback. Left in place, this one could
    // run in a resumed frame and start the loop again, this time with no outer loop to refuse it.
    engine().frame_callback.reset();
    // The error shown by the nested start stays until it is closed.
    pelko::test::ensureWindowOpen();
    frames(2);
    EXPECT_TRUE(pelko::test::windowShown("ERROR"));
}

}  // namespace
