#pragma once

#include <SDL.h>

namespace pelko::gui {

// What the user asked of the inspector: which of its windows show, and
// whether the game is paused or to run one update pass. The "view" menu and
// the keys change it; the engine reads it every frame.
struct InspectorControls {
    bool show_scene_window = false;
    bool show_stats_window = false;
    bool paused = false;
    // One update pass to run while paused; cleared when it has run.
    bool step_requested = false;

    // F2 and the "view" menu's "Scene" both come here.
    void toggleSceneWindow() { show_scene_window = !show_scene_window; }
    void togglePause() {
        paused = !paused;
        step_requested = false;
    }
    // Pauses a running game after one pass.
    void step() {
        paused = true;
        step_requested = true;
    }

    // F2 toggles "Scene", F6 pauses and resumes, F7 steps. True when the
    // event was one of them.
    bool handleEvent(const SDL_Event& event) {
        if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
        switch (event.key.keysym.scancode) {
            case SDL_SCANCODE_F2: toggleSceneWindow(); return true;
            case SDL_SCANCODE_F6: togglePause(); return true;
            case SDL_SCANCODE_F7: step(); return true;
            default: return false;
        }
    }

    // Whether this frame runs the game's update pass; a step is used up.
    bool takeUpdatePass() {
        if (!paused) return true;
        const bool step_now = step_requested;
        step_requested = false;
        return step_now;
    }
};

}  // namespace pelko::gui
