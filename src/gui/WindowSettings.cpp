// The window settings a game changes while it runs: fullscreen, the
// window's size and vertical sync. Set before the window opens, they are
// what it opens with.
#include "common/SDLException.h"
#include "gui/MainWindow.h"

namespace pelko::gui {

void MainWindow::setFullscreen(bool value) {
    if (sdl_window != nullptr && value != fullscreen &&
        SDL_SetWindowFullscreen(sdl_window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        PELKO_THROW(SDLException_);
    fullscreen = value;
}

void MainWindow::setWindowSize(int width, int height) {
    opening_width = width;
    opening_height = height;
    if (sdl_window != nullptr) SDL_SetWindowSize(sdl_window, width, height);
}

void MainWindow::setVSync(bool value) {
    if (sdl_renderer != nullptr && value != vsync_on && SDL_RenderSetVSync(sdl_renderer, value ? 1 : 0) != 0)
        PELKO_THROW(SDLException_);
    vsync_on = value;
}

}  // namespace pelko::gui
