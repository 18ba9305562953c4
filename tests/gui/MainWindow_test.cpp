/*
 * Pushes events into SDL's queue and checks what the main window makes of them, along with its
 * creation settings, its clear colour and its full-size background window. pollEvents moves what
 * SDL has queued into ImGui's input queue, and a following frame() uses it up. The window is
 * static and the tests share that state with ImGui's, so they drain old events before measuring
 * and afterwards put back what they changed, such as a held key or the window's size.
 */
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <cmath>

#include "gui/MainWindow.h"
#include "support/MainWindowSuite.h"
#include "support/UiInput.h"

namespace {

class MainWindowTest : public pelko::test::MainWindowSuite {
protected:
    static void frame() {
        window->beginFrame();
        window->endFrame();
    }

    // The braces zero the whole union first, so the fields not set here hold no garbage. The id
    // decides which window the event is addressed to.
    static SDL_Event windowEvent(Uint8 kind, Uint32 window_id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = window_id;
        return event;
    }

    // Reads ImGui's internal queue, so it has to be called between pollEvents and the frame that
    // consumes the events.
    static size_t queuedUiEvents() { return static_cast<size_t>(GImGui->InputEventsQueue.Size); }
};

TEST_F(MainWindowTest, OpensTheSpecifiedWindow) {
    EXPECT_STREQ("pelko", SDL_GetWindowTitle(window->sdl_window));
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl_window, &width, &height);
    EXPECT_EQ(1280, width);
    EXPECT_EQ(720, height);
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdl_window) & SDL_WINDOW_RESIZABLE);
    // A drawable as large as the window: the length of the vector (1, 1).
    EXPECT_NEAR(std::sqrt(2.0f), window->getDPI(), 1e-6f);
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NavEnableGamepad);
    EXPECT_FALSE(io.ConfigInputTextCursorBlink);
    EXPECT_TRUE(io.ConfigWindowsMoveFromTitleBarOnly);
}

TEST_F(MainWindowTest, PollEventsStopsOnlyForQuitOrThisWindowsClose) {
    const Uint32 own_id = SDL_GetWindowID(window->sdl_window);
    struct Case {
        const char* what;
        SDL_Event event;
        bool running_after;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // own_id + 100 serves as an id that isn't this window's; the last case has the right window
    // but a different kind of event.
    const Case cases[] = {
        {"quit", quit, false},
        {"close of this window", windowEvent(SDL_WINDOWEVENT_CLOSE, own_id), false},
        {"close of another window", windowEvent(SDL_WINDOWEVENT_CLOSE, own_id + 100), true},
        {"another event of this window", windowEvent(SDL_WINDOWEVENT_EXPOSED, own_id), true},
    };
    for (const Case& c : cases) {
        // Draining gets a flag of its own: a stray quit from the system would clear this one and
        // not the `running` under test.
        bool drain = true;
        window->pollEvents(&drain);  // whatever the system queued first
        SDL_Event event = c.event;
        // SDL_PushEvent copies the event, so the local may go out of scope.
        SDL_PushEvent(&event);
        bool running = true;
        window->pollEvents(&running);
        EXPECT_EQ(c.running_after, running) << c.what;
    }

    // pollEvents never writes true.
    bool running = false;
    pelko::test::text(window->sdl_window, "a");
    window->pollEvents(&running);
    EXPECT_FALSE(running);
    // Uses up the typed "a", which would otherwise still be queued for the next test.
    frame();
}

TEST_F(MainWindowTest, EveryPendingEventReachesTheUiEvenAfterAQuit) {
    bool drain = true;
    window->pollEvents(&drain);
    frame();
    ASSERT_EQ(0u, queuedUiEvents());

    // The quit lies between the two texts: a loop that returned at the quit would leave "y" and
    // the key in SDL's queue.
    pelko::test::text(window->sdl_window, "x");
    pelko::test::pushQuit();
    pelko::test::text(window->sdl_window, "y");
    pelko::test::key(window->sdl_window, SDLK_a, SDL_SCANCODE_A, true);

    bool running = true;
    window->pollEvents(&running);
    EXPECT_FALSE(running);
    // With a null buffer SDL_PeepEvents just counts the queued events and removes none.
    EXPECT_EQ(0u, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));

    std::u32string typed;
    bool key_a = false;
    for (const ImGuiInputEvent& event : GImGui->InputEventsQueue) {
        if (event.Type == ImGuiInputEventType_Text) typed.push_back(static_cast<char32_t>(event.Text.Char));
        if (event.Type == ImGuiInputEventType_Key && event.Key.Key == ImGuiKey_A) key_a = true;
    }
    EXPECT_EQ(U"xy", typed);
    EXPECT_TRUE(key_a);
    // Releases the key and runs a frame, so that ImGui doesn't hold A down in later tests.
    pelko::test::key(window->sdl_window, SDLK_a, SDL_SCANCODE_A, false);
    window->pollEvents(&drain);
    frame();
}

TEST_F(MainWindowTest, FramesStartWithTheClearColour) {
    window->beginFrame();
    // Read before endFrame, so the clearing must have happened in beginFrame. (1279, 719) is the
    // last pixel of a 1280 by 720 window.
    const SDL_Color corner = pelko::test::pixelAt(window->sdl_renderer, 1279, 719);
    const SDL_Color centre = pelko::test::pixelAt(window->sdl_renderer, 640, 400);
    window->endFrame();
    for (const SDL_Color& pixel : {corner, centre}) {
        EXPECT_EQ(35, pixel.r);
        EXPECT_EQ(35, pixel.g);
        EXPECT_EQ(50, pixel.b);
        EXPECT_EQ(255, pixel.a);
    }
}

TEST_F(MainWindowTest, BackgroundWindowFollowsTheWindowSize) {
    frame();
    const ImGuiWindow* background = pelko::test::findWindow("bg_window");
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(1280.0f, background->Size.x);
    EXPECT_EQ(720.0f, background->Size.y);

    SDL_SetWindowSize(window->sdl_window, 900, 600);
    // The resize arrives as an event, so each round polls before its frame; `background` stays
    // valid because ImGui keeps its window objects from frame to frame.
    for (int i = 0; i < 3; ++i) {
        bool running = true;
        window->pollEvents(&running);
        frame();
    }
    EXPECT_EQ(900.0f, background->Size.x);
    EXPECT_EQ(600.0f, background->Size.y);
    EXPECT_TRUE(background->Flags & ImGuiWindowFlags_NoBringToFrontOnFocus);
    EXPECT_TRUE(background->Flags & ImGuiWindowFlags_NoFocusOnAppearing);
    EXPECT_TRUE(background->Flags & ImGuiWindowFlags_NoBackground);
    EXPECT_TRUE(background->Flags & ImGuiWindowFlags_MenuBar);
    // The other tests expect 1280 by 720; the poll and the frame let the window take the size in
    // before they run.
    SDL_SetWindowSize(window->sdl_window, 1280, 720);
    bool running = true;
    window->pollEvents(&running);
    frame();
}

}  // namespace
