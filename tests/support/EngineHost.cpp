#include "support/EngineHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "resources/resources.h"
#include "support/UiInput.h"

namespace pelko::test {

namespace {

EngineSetup& registeredSetup() {
    static EngineSetup setup;
    return setup;
}

std::unique_ptr<Engine> the_engine;
std::shared_ptr<Mono::Assembly> the_fixtures;
std::string start_output;
bool window_open = false;

// The loop's close step ends with SDL_Quit, so a window that the loop
// closed leaves no video subsystem behind.
bool windowStillOpen() { return window_open && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

class EngineHost : public ::testing::Environment {
public:
    void SetUp() override {
        const EngineSetup& setup = registeredSetup();
        // As in main: resources first, the window's font comes from them.
        resources::init();
        ::testing::internal::CaptureStdout();
        the_engine = std::make_unique<Engine>();
        if (setup.constructed) setup.constructed(*the_engine);
        the_engine->init();
        start_output = ::testing::internal::GetCapturedStdout();
        if (!setup.fixtures.empty()) the_fixtures = the_engine->runtime.loadAssembly(setup.fixtures);
        if (setup.ready) setup.ready(*the_engine);
    }
    void TearDown() override {
        if (windowStillOpen()) the_engine->closeMainWindow();
        window_open = false;
        the_fixtures.reset();
        the_engine.reset();
    }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new EngineHost);

}  // namespace

RegisterEngineSetup::RegisterEngineSetup(EngineSetup setup) { registeredSetup() = std::move(setup); }

Engine& engine() { return *the_engine; }

const std::string& startOutput() { return start_output; }

Mono::Assembly& fixtures() { return *the_fixtures; }

void ensureWindowOpen() {
    if (windowStillOpen()) return;
    the_engine->main_window = gui::MainWindow{};
    the_engine->openMainWindow("pelko");
    if (!registeredSetup().vsync) SDL_RenderSetVSync(the_engine->main_window.sdl_renderer, 0);
    // Window placement from earlier runs must not change what is clicked.
    ImGui::GetIO().IniFilename = nullptr;
    window_open = true;
}

void frames(int count) {
    for (int i = 0; i < count; ++i) {
        bool running = true;
        the_engine->main_window.pollEvents(&running);
        the_engine->tryDrawFrame(1.0 / 60.0);
    }
}

void click(ImVec2 at) {
    SDL_Window* window = the_engine->main_window.sdl_window;
    moveMouse(window, at);
    frames(1);
    mouseButton(window, at, true);
    frames(1);
    mouseButton(window, at, false);
    frames(1);
}

}  // namespace pelko::test
