#pragma once

#include <SDL.h>
#include <imgui.h>

#include <string>

#include "gui/GameInput.h"
#include "gui/InspectorControls.h"

namespace pelko::gui {

// The program's one desktop window: SDL window, SDL renderer and the Dear
// ImGui context with its SDL2 and SDL renderer back ends. Opened and closed
// by explicit calls; the destructor releases nothing.
class MainWindow {
public:
    void open(const std::string& title);
    float getDPI();
    void pollEvents(bool* running);
    void beginFrame();
    void endFrame();
    void close();

    void draw_bg_window();
    void draw_debug_window();

    int32_t fps_max = 60;
    float font_size = 14.0f;
    ImVec4 clear_color{35.0f / 255.0f, 35.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    SDL_Window* sdl_window = nullptr;
    SDL_Renderer* sdl_renderer = nullptr;
    bool show_debug_window = true;
    bool show_demo_window = false;
    bool show_metrics_window = false;
    // The input of this window that the game sees; pollEvents feeds it.
    GameInput game_input;
    // The "Scene" and "Stats" windows, pause and step; pollEvents feeds the
    // keys and the "view" menu the windows.
    InspectorControls inspector_controls;
};

}  // namespace pelko::gui
