#pragma once

#include <SDL.h>
#include <imgui.h>

#include <string>
#include <vector>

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
    // "fps_max" of "Debug Options".
    void editFpsMax();

    // A game's own screen: the debug UI starts hidden and F1 shows and hides
    // it, and Dear ImGui's keyboard navigation takes keys only while the
    // debug UI is shown and one of its windows was the last thing clicked.
    void useGameScreen();
    // A player's screen: the debug UI, the inspector, the "test" menu and the
    // keys F1, F2, F5, F6 and F7 are not there. "ERROR" still shows.
    // Called before open.
    void usePlayerMode();
    // The window's title; before open, the title it will open with.
    void setTitle(const std::string& text);
    const std::string& getTitle() const { return title; }
    // The window's size in window units, the pixels things are drawn in;
    // before open, the size it opens at.
    void getSize(int* width, int* height) const;

    static constexpr int initial_width = 1280;
    static constexpr int initial_height = 720;

    // Desktop fullscreen, or the window as it was. Before open, how it
    // opens. Throws when SDL refuses.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen; }
    // The window's size in window units; before open, the size it opens
    // at. Both must be positive.
    void setWindowSize(int width, int height);
    // Presenting in step with the display; before open, how the renderer
    // is made. Throws when SDL refuses.
    void setVSync(bool vsync);
    bool vsync() const { return vsync_on; }

    int32_t fps_max = 60;
    // What is typed into "fps_max" while it is being typed: it becomes
    // fps_max when the field is left or Enter pressed, so that typing "1000"
    // doesn't run the game at 1 fps for the keys after the first.
    int32_t fps_max_typed = 60;
    float font_size = 14.0f;
    ImVec4 clear_color{35.0f / 255.0f, 35.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    SDL_Window* sdl_window = nullptr;
    SDL_Renderer* sdl_renderer = nullptr;
    bool show_debug_window = true;
    bool show_demo_window = false;
    bool show_metrics_window = false;
    // The input of this window that the game sees; pollEvents feeds it,
    // unless a replayed session does.
    GameInput game_input;
    bool game_input_replayed = false;
    // Where pollEvents also puts each event, while a session is recorded.
    std::vector<SDL_Event>* recorded_events = nullptr;
    // The "Scene" and "Stats" windows, pause and step; pollEvents feeds the
    // keys and the "view" menu the windows.
    InspectorControls inspector_controls;
    // Whether the debug UI (the background window with its menu bar, "Debug
    // Options" and the library windows it opens) is drawn. "ERROR" is drawn
    // whatever this says.
    bool show_debug_ui = true;
    // F5 asks for the game's code to be loaded anew, carrying the scene
    // over; Shift+F5 for the game to start afresh from its entry with the
    // code loaded anew. The engine takes them up before the next frame.
    bool reload_requested = false;
    bool restart_requested = false;
    bool game_screen = false;
    bool player_mode = false;
    // Where Dear ImGui keeps window placement between runs; empty for
    // nowhere. Read at open.
    std::string settings_file = "imgui.ini";

private:
    // F1, F2, F5, F6, F7: the debug UI's keys, which a player's screen lacks.
    void handleDebugKeys(const SDL_Event& event);
    // Enables the keyboard navigation for a game's screen, or not.
    void settleKeyboardNavigation();

    std::string title = "pelko";
    bool title_set = false;
    // What the window opens with.
    int opening_width = initial_width;
    int opening_height = initial_height;
    bool fullscreen = false;
    bool vsync_on = true;
    // A UI window was the last thing clicked on a game's screen.
    bool ui_clicked_last = false;
};

}  // namespace pelko::gui
