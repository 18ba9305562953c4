// What a game's own screen changes in the main window: its title and size
// for the game to read and set, the debug UI behind F1, and the keyboard
// kept from Dear ImGui's navigation until a UI window is clicked.
#include <imgui.h>
#include <imgui_internal.h>

#include "gui/GameInput.h"
#include "gui/MainWindow.h"

namespace pelko::gui {

void MainWindow::useGameScreen() {
    game_screen = true;
    show_debug_ui = false;
}

void MainWindow::usePlayerMode() {
    useGameScreen();
    player_mode = true;
    // No window of the debug UI is placed, so there is nothing to keep.
    settings_file.clear();
}

void MainWindow::setTitle(const std::string& text) {
    title = text;
    title_set = true;
    if (sdl_window != nullptr) SDL_SetWindowTitle(sdl_window, title.c_str());
}

void MainWindow::getSize(int* width, int* height) const {
    if (sdl_window == nullptr) {
        *width = opening_width;
        *height = opening_height;
        return;
    }
    SDL_GetWindowSize(sdl_window, width, height);
}

void MainWindow::settleKeyboardNavigation() {
    // The events of this frame are in Dear ImGui's queue, and where the
    // pointer was is what the last frame hovered: a press there tells
    // whether the UI or the game was clicked.
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    for (const ImGuiInputEvent& event : context.InputEventsQueue) {
        if (event.Type != ImGuiInputEventType_MouseButton || !event.MouseButton.Down) continue;
        const ImGuiWindow* hovered = context.HoveredWindow;
        ui_clicked_last = hovered != nullptr && !isGameArea(hovered);
    }
    ImGuiIO& io = ImGui::GetIO();
    if (show_debug_ui && ui_clicked_last) io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    else io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
}

}  // namespace pelko::gui
