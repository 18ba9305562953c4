#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/MainWindow.h"
#include "resources/textures.h"

namespace pelko {

// Owns everything of a run and drives the frame loop. Fields are declared in
// construction order.
class Engine {
public:
    Engine();

    void openMainWindow(const std::string& title);
    void startLoop();
    void stopLoop();
    void tryDrawFrame(double delta_seconds);

    bool loop_running = false;
    gui::MainWindow main_window;
    std::shared_ptr<std::function<void(double)>> frame_callback;
    // Textures by resource name; emptied before the window's renderer goes.
    resources::CacheStorage<resources::Texture> textures;

private:
    void closeMainWindow();
};

}  // namespace pelko
