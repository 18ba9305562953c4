#pragma once

#include <imgui.h>

#include "Engine.h"
#include "support/UiInput.h"

namespace pelko::test {

// Runs frames the way the loop does, without its cap: poll the events, then
// one frame.
inline void runFrames(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        bool running = true;
        engine.main_window.pollEvents(&running);
        engine.tryDrawFrame(1.0 / 60.0);
    }
}

// A left click at `at`, spread over frames so the UI sees the pointer
// arrive, then the press and the release.
inline void clickAt(Engine& engine, ImVec2 at) {
    SDL_Window* window = engine.main_window.sdl_window;
    moveMouse(window, at);
    runFrames(engine, 1);
    mouseButton(window, at, true);
    runFrames(engine, 1);
    mouseButton(window, at, false);
    runFrames(engine, 1);
}

// Moves the pointer from `from` to `to` over `steps` frames, as a hand
// does; with a button held down this is a drag.
inline void moveAlong(Engine& engine, ImVec2 from, ImVec2 to, int steps) {
    for (int step = 1; step <= steps; ++step) {
        const float done = static_cast<float>(step) / static_cast<float>(steps);
        moveMouse(engine.main_window.sdl_window,
                  ImVec2(from.x + (to.x - from.x) * done, from.y + (to.y - from.y) * done));
        runFrames(engine, 1);
    }
}

// The left button pressed at `from` and held while the pointer moves to
// `to`. The drag goes on: the caller looks at its frames, may move on with
// moveAlong, and ends it with releaseAt.
inline void pressAndDrag(Engine& engine, ImVec2 from, ImVec2 to, int steps) {
    SDL_Window* window = engine.main_window.sdl_window;
    moveMouse(window, from);
    runFrames(engine, 1);
    mouseButton(window, from, true);
    runFrames(engine, 1);
    moveAlong(engine, from, to, steps);
}

inline void releaseAt(Engine& engine, ImVec2 at) {
    mouseButton(engine.main_window.sdl_window, at, false);
    runFrames(engine, 1);
}

}  // namespace pelko::test
