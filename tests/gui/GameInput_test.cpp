// What the game sees of the window's input, with the real window, the real
// UI and SDL events as a user's hands make them.
#include <gtest/gtest.h>

#include <cstring>

#include <imgui_internal.h>

#include <cmath>

#include "gui/MainWindow.h"
#include "support/MainWindowSuite.h"
#include "support/UiInput.h"

namespace {

using pelko::gui::GameInput;

// Over the clear background, away from every UI window.
constexpr ImVec2 game_area{900.0f, 500.0f};

// Tests queue SDL events and then run frames. Nothing queued shows in input() until frames() has
// polled it, and what input() then holds belongs to the last frame run. One-frame facts such as a
// press or a release must therefore be checked right after frames(1).
class GameInputTest : public pelko::test::MainWindowSuite {
protected:
    void SetUp() override {
        // Every test starts with the pointer over the game and nothing held.
        pelko::test::moveMouse(sdl(), game_area);
        // The move above is only queued. These frames deliver it, and let one-frame presses, text
        // and scrolling from earlier drop out before the test body starts.
        frames(3);
    }

    static SDL_Window* sdl() { return window->sdl_window; }
    static const GameInput& input() { return window->game_input; }

    // Frames as the engine runs an updated one: events, the UI frame, then
    // what the game's updates read.
    static void frames(int count) {
        // Polling comes first so that the UI and the game both work from this frame's events, and
        // the game's input follows the UI frame. The running flag is fresh in each pass and its
        // result is dropped, so a quit event does not end the loop.
        for (int i = 0; i < count; ++i) {
            bool running = true;
            window->pollEvents(&running);
            window->beginFrame();
            window->game_input.beginFrame();
            window->endFrame();
        }
    }

    // Queues one key event addressed to the main window, with no modifiers. The symbol is looked
    // up from the scancode through the current keyboard layout. SDL copies the event into its
    // queue, so the local may go out of scope, but a pushed event does not change
    // SDL_GetKeyboardState: only code that reads events notices the key.
    static void key(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(sdl());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        SDL_PushEvent(&event);
    }

    // Whole pixels, as the window reports the pointer.
    static ImVec2 titleOfDebugOptions() {
        const ImGuiWindow* w = pelko::test::findWindow("Debug Options");
        // Half a frame height down is the middle of the title bar. A window at x 60 and 401 wide
        // gives 260.5, floored to 260. "Debug Options" must exist, as the pointer is used
        // unchecked.
        return {std::floor(w->Pos.x + w->Size.x * 0.5f), std::floor(w->Pos.y + ImGui::GetFrameHeight() * 0.5f)};
    }
    // On the frame-rate line of "Debug Options": plain text, no item.
    static ImVec2 textOfDebugOptions() {
        const ImVec2 at = pelko::test::widgetRow("Debug Options", 2, 0.3f);
        // SDL motion events carry whole numbers, and the mouse position is later compared with
        // this point for exact equality, so a fraction would fail there.
        return {std::floor(at.x), std::floor(at.y)};
    }

    // Press and release spread over frames, as the UI sees a hand click.
    static void click(ImVec2 at) {
        // The move gets a frame of its own so that the UI knows what is under the pointer before
        // the button goes down. On return the button is up and one frame has run since; callers
        // that wait for the UI to react run more.
        pelko::test::moveMouse(sdl(), at);
        frames(1);
        pelko::test::mouseButton(sdl(), at, true);
        frames(1);
        pelko::test::mouseButton(sdl(), at, false);
        frames(1);
    }
};

TEST_F(GameInputTest, AKeyIsDownWhileHeldAndPressedInTheFrameItWentDown) {
    key(SDL_SCANCODE_A, true);
    frames(1);
    EXPECT_TRUE(input().isKeyDown(SDL_SCANCODE_A));
    EXPECT_TRUE(input().wasKeyPressed(SDL_SCANCODE_A));
    EXPECT_FALSE(input().isKeyDown(SDL_SCANCODE_B));

    // The keyboard's own repeats are no new presses.
    key(SDL_SCANCODE_A, true, true);
    // The repeat arrives as another key-down event. It must leave the key held without setting the
    // pressed state a second time.
    frames(1);
    EXPECT_TRUE(input().isKeyDown(SDL_SCANCODE_A));
    EXPECT_FALSE(input().wasKeyPressed(SDL_SCANCODE_A));

    key(SDL_SCANCODE_A, false);
    frames(1);
    EXPECT_FALSE(input().isKeyDown(SDL_SCANCODE_A));
    EXPECT_FALSE(input().wasKeyPressed(SDL_SCANCODE_A));

    // A tap between two frames is still a press.
    key(SDL_SCANCODE_SPACE, true);
    key(SDL_SCANCODE_SPACE, false);
    // Both events are polled in the same frame, so the key ends it up. Code that looks only at
    // isKeyDown misses such a tap; wasKeyPressed still reports it.
    frames(1);
    EXPECT_FALSE(input().isKeyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input().wasKeyPressed(SDL_SCANCODE_SPACE));

    // Valid scancodes run from 0 to key_count - 1, so key_count itself is the first one past the
    // end. Numbers outside the range read as a key that is up.
    for (const int outside : {-1, GameInput::key_count, 100000}) {
        EXPECT_FALSE(input().isKeyDown(outside));
        EXPECT_FALSE(input().wasKeyPressed(outside));
    }
}

TEST_F(GameInputTest, AReleaseIsSeenInOneFrameAfterThePressTheGameSaw) {
    key(SDL_SCANCODE_DELETE, true);
    frames(1);
    EXPECT_FALSE(input().wasKeyReleased(SDL_SCANCODE_DELETE));
    // This extra frame separates press from release, so the release is seen on its own and not in
    // the frame of the press.
    frames(1);
    key(SDL_SCANCODE_DELETE, false);
    frames(1);
    EXPECT_TRUE(input().wasKeyReleased(SDL_SCANCODE_DELETE));
    EXPECT_FALSE(input().isKeyDown(SDL_SCANCODE_DELETE));
    frames(1);
    EXPECT_FALSE(input().wasKeyReleased(SDL_SCANCODE_DELETE)) << "a release is one frame's";

    // A tap between two frames: pressed and released in the same frame.
    key(SDL_SCANCODE_HOME, true);
    key(SDL_SCANCODE_HOME, false);
    frames(1);
    EXPECT_TRUE(input().wasKeyPressed(SDL_SCANCODE_HOME));
    EXPECT_TRUE(input().wasKeyReleased(SDL_SCANCODE_HOME));

    // The right button, by its number.
    pelko::test::mouseButton(sdl(), game_area, true, 1, SDL_BUTTON_RIGHT);
    frames(1);
    EXPECT_FALSE(input().wasMouseButtonReleased(1));
    pelko::test::mouseButton(sdl(), game_area, false, 1, SDL_BUTTON_RIGHT);
    frames(1);
    EXPECT_TRUE(input().wasMouseButtonReleased(1));
    EXPECT_FALSE(input().wasMouseButtonReleased(0));
    for (const int outside : {-1, GameInput::key_count}) EXPECT_FALSE(input().wasKeyReleased(outside));
    for (const int outside : {-1, 3}) EXPECT_FALSE(input().wasMouseButtonReleased(outside));
}

TEST_F(GameInputTest, TheWheelAddsUpOverAFrameAndIsTheUisOverAUiWindow) {
    // Fills in both the precise and the whole-number amounts. A scroll of 0.5 becomes 0 in the
    // whole-number field, so the 0.5 expected below can only come from the precise one.
    const auto wheel = [this](float x, float y, bool flipped) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(sdl());
        event.wheel.preciseX = x;
        event.wheel.preciseY = y;
        event.wheel.x = static_cast<Sint32>(x);
        event.wheel.y = static_cast<Sint32>(y);
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&event);
    };
    // Both events fall into one frame and are summed by axis: 0 + 0.5 gives 0.5 across, and 1 + 1
    // gives 2 up.
    wheel(0.0f, 1.0f, false);
    wheel(0.5f, 1.0f, false);
    frames(1);
    EXPECT_FLOAT_EQ(input().mouseWheel().x, 0.5f);
    EXPECT_FLOAT_EQ(input().mouseWheel().y, 2.0f);
    frames(1);
    EXPECT_FLOAT_EQ(input().mouseWheel().y, 0.0f) << "a scroll is one frame's";

    // Natural scrolling reports the other way; up is up all the same.
    wheel(0.0f, -1.0f, true);
    frames(1);
    EXPECT_FLOAT_EQ(input().mouseWheel().y, 1.0f);

    pelko::test::moveMouse(sdl(), titleOfDebugOptions());
    // The pointer has to be over the UI window in a finished frame before the scroll comes, or the
    // scroll could still count as the game's.
    frames(2);
    wheel(0.0f, 3.0f, false);
    frames(1);
    EXPECT_FLOAT_EQ(input().mouseWheel().y, 0.0f) << "the UI window's scroll reached the game";
    pelko::test::moveMouse(sdl(), game_area);
    frames(2);
}

TEST_F(GameInputTest, TypedTextIsTheFramesOwnAndNotTheGamesWhileAFieldIsEdited) {
    // Two text events in one frame are joined in order. The second is a single character of two
    // UTF-8 bytes, so the joined text is four bytes long.
    pelko::test::text(sdl(), "Zo");
    pelko::test::text(sdl(), "\xc3\xab");
    frames(1);
    EXPECT_EQ(input().textTyped(), "Zo\xc3\xab");
    frames(1);
    EXPECT_EQ(input().textTyped(), "");

    click(pelko::test::widgetRow("Debug Options", 1, 0.2f));
    frames(2);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    pelko::test::text(sdl(), "7");
    frames(1);
    EXPECT_EQ(input().textTyped(), "") << "text typed into a UI field reached the game";
    // Escape abandons the edit, so the field no longer takes text. The frame limit is then set
    // explicitly, because the window is shared state and not local to this test.
    key(SDL_SCANCODE_ESCAPE, true);
    frames(2);
    key(SDL_SCANCODE_ESCAPE, false);
    frames(2);
    window->fps_max = 60;
}

TEST_F(GameInputTest, AFocusedUiWindowLeavesTheKeysToTheGame) {
    click(titleOfDebugOptions());
    pelko::test::moveMouse(sdl(), game_area);
    frames(2);
    // Keyboard navigation makes the library want every key now.
    ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
    // These two conditions give the test its point: the UI claims the keyboard here, yet no text
    // field is being edited. Holding keys back whenever WantCaptureKeyboard is set would take the
    // arrow key from the game.
    ASSERT_EQ(GImGui->NavWindow, pelko::test::findWindow("Debug Options"));

    key(SDL_SCANCODE_LEFT, true);
    frames(1);
    EXPECT_TRUE(input().isKeyDown(SDL_SCANCODE_LEFT));
    EXPECT_TRUE(input().wasKeyPressed(SDL_SCANCODE_LEFT));
    key(SDL_SCANCODE_LEFT, false);
    frames(1);
}

TEST_F(GameInputTest, KeysTypedIntoATextFieldAreTheUisUntilReleased) {
    // Into "fps_max", as a user edits it.
    click(pelko::test::widgetRow("Debug Options", 1, 0.2f));
    frames(2);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);

    // Typing a character yields both a key event and a text event. The field uses the text, while
    // the key event is what must be kept from the game.
    key(SDL_SCANCODE_3, true);
    pelko::test::text(sdl(), "3");
    frames(1);
    EXPECT_FALSE(input().isKeyDown(SDL_SCANCODE_3));
    EXPECT_FALSE(input().wasKeyPressed(SDL_SCANCODE_3));
    key(SDL_SCANCODE_3, false);

    // Return ends the edit; while it is held it stays the field's.
    key(SDL_SCANCODE_RETURN, true);
    // The edit ends during these frames with Return still down. A check of WantTextInput alone
    // would then hand the held key to the game, so a key has to remember that its press went to
    // the UI until it is released.
    frames(3);
    ASSERT_FALSE(ImGui::GetIO().WantTextInput);
    EXPECT_FALSE(input().isKeyDown(SDL_SCANCODE_RETURN));
    EXPECT_FALSE(input().wasKeyPressed(SDL_SCANCODE_RETURN));
    key(SDL_SCANCODE_RETURN, false);
    frames(1);

    // With the edit over the same keys are the game's again.
    key(SDL_SCANCODE_3, true);
    key(SDL_SCANCODE_RETURN, true);
    frames(1);
    EXPECT_TRUE(input().isKeyDown(SDL_SCANCODE_3));
    EXPECT_TRUE(input().wasKeyPressed(SDL_SCANCODE_RETURN));
    key(SDL_SCANCODE_3, false);
    key(SDL_SCANCODE_RETURN, false);
    frames(1);
    window->fps_max = 60;
}

TEST_F(GameInputTest, FpsMaxTakesWhatIsTypedWhenEnterIsPressedOrTheFieldIsLeft) {
    struct Case {
        const char* ending;
        bool enter;  // false: a click in the game leaves the field
    };
    const Case cases[] = {{"Enter", true}, {"a click elsewhere", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // Each pass starts from 60 again; otherwise the second would begin with the 1000 left by
        // the first and fail the checks made while typing.
        window->fps_max = 60;
        click(pelko::test::widgetRow("Debug Options", 1, 0.2f));
        // Ctrl+A selects the field's whole content, so the first digit replaces the old number
        // instead of being added to it.
        pelko::test::key(sdl(), SDLK_a, SDL_SCANCODE_A, true, KMOD_LCTRL);
        pelko::test::key(sdl(), SDLK_a, SDL_SCANCODE_A, false);
        frames(2);
        ASSERT_TRUE(ImGui::GetIO().WantTextInput);
        for (const char* typed : {"1", "10", "100", "1000"}) {
            // Each entry is the text as it stands after the keystroke, and only its last character
            // is sent: "1", then "0" three times, which makes 1000.
            pelko::test::text(sdl(), std::string(1, typed[std::strlen(typed) - 1]));
            frames(1);
            EXPECT_EQ(window->fps_max, 60) << "applied while typing, at " << typed;
        }
        if (c.enter) {
            pelko::test::key(sdl(), SDLK_RETURN, SDL_SCANCODE_RETURN, true);
            frames(1);
            pelko::test::key(sdl(), SDLK_RETURN, SDL_SCANCODE_RETURN, false);
        } else {
            click(game_area);
        }
        frames(2);
        EXPECT_FALSE(ImGui::GetIO().WantTextInput);
        EXPECT_EQ(window->fps_max, 1000);
    }
    window->fps_max = 60;
}

TEST_F(GameInputTest, MouseButtonsAreTheGamesOnlyOverTheGame) {
    struct Case {
        const char* where;
        ImVec2 at;
        bool seen;
    };
    frames(1);
    // The points are worked out once, before any click. They stay valid because the pointer does
    // not move while a button is held, so no press drags "Debug Options" away.
    const Case cases[] = {
        {"the game", game_area, true},
        {"the game near the bottom right", {1270.0f, 710.0f}, true},
        {"the title bar of \"Debug Options\"", titleOfDebugOptions(), false},
        {"the text of \"Debug Options\"", textOfDebugOptions(), false},
        {"the menu bar", {600.0f, std::floor(ImGui::GetFrameHeight() * 0.5f)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        pelko::test::moveMouse(sdl(), c.at);
        frames(1);
        // The position is reported over the UI as well; only the buttons are withheld there.
        EXPECT_EQ(input().mousePosition().x, c.at.x);
        EXPECT_EQ(input().mousePosition().y, c.at.y);
        pelko::test::mouseButton(sdl(), c.at, true);
        frames(1);
        EXPECT_EQ(input().isMouseButtonDown(0), c.seen);
        EXPECT_EQ(input().wasMouseButtonPressed(0), c.seen);
        // A second frame with the button still held tells the lasting state from the one-frame
        // press.
        frames(1);
        EXPECT_EQ(input().isMouseButtonDown(0), c.seen);
        EXPECT_FALSE(input().wasMouseButtonPressed(0));
        pelko::test::mouseButton(sdl(), c.at, false);
        frames(1);
        EXPECT_FALSE(input().isMouseButtonDown(0));
    }
}

TEST_F(GameInputTest, EachButtonIsItsOwnAndAPressOnTheUiStaysTheUis) {
    const struct {
        Uint8 sdl_button;
        int button;
    } buttons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        pelko::test::mouseButton(sdl(), game_area, true, 1, b.sdl_button);
        frames(1);
        // Checks all buttons for each one pressed. With the right button down the expected answers
        // are false, true, false.
        for (int other = 0; other < GameInput::button_count; ++other)
            EXPECT_EQ(input().isMouseButtonDown(other), other == b.button) << other;
        pelko::test::mouseButton(sdl(), game_area, false, 1, b.sdl_button);
        frames(1);
    }
    EXPECT_FALSE(input().isMouseButtonDown(-1));
    EXPECT_FALSE(input().isMouseButtonDown(3));

    // Pressed on "Debug Options" and dragged over the game: still the UI's.
    const ImVec2 on_ui = textOfDebugOptions();
    pelko::test::moveMouse(sdl(), on_ui);
    frames(1);
    pelko::test::mouseButton(sdl(), on_ui, true);
    frames(1);
    // Who owns a button is settled where it was pressed, not where the pointer is now. Only after
    // the release has had its own frame does a new press over the same spot count as the game's.
    pelko::test::moveMouse(sdl(), game_area);
    frames(2);
    EXPECT_FALSE(input().isMouseButtonDown(0));
    pelko::test::mouseButton(sdl(), game_area, false);
    frames(1);
    pelko::test::mouseButton(sdl(), game_area, true);
    frames(1);
    EXPECT_TRUE(input().isMouseButtonDown(0));
    pelko::test::mouseButton(sdl(), game_area, false);
    frames(1);
}

TEST_F(GameInputTest, AnOpenMenuTakesTheClickThatClosesIt) {
    click(pelko::test::mainMenu("test"));
    frames(2);
    ASSERT_TRUE(pelko::test::windowShown("##Menu_00"));
    pelko::test::moveMouse(sdl(), game_area);
    frames(1);
    // No UI window lies under this point, but the open menu still claims the press. Going only by
    // what is under the pointer would let the click through to the game.
    pelko::test::mouseButton(sdl(), game_area, true);
    frames(1);
    EXPECT_FALSE(input().isMouseButtonDown(0));
    EXPECT_FALSE(input().wasMouseButtonPressed(0));
    pelko::test::mouseButton(sdl(), game_area, false);
    frames(2);
    EXPECT_FALSE(pelko::test::windowShown("##Menu_00"));
}

}  // namespace
