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

}  // namespace pelko::test
