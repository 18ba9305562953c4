/*
 * Holds the test process's one Engine in file-level state that a gtest environment fills before
 * the first test and empties after the last. A registered setup is stored first and read when
 * SetUp runs. The window and input helpers dereference the Engine without a check, so they work
 * only between SetUp and TearDown, and input also needs ensureWindowOpen first. Each input step
 * queues its event and then runs a frame that polls it.
 */
#include "support/EngineHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "resources/resources.h"
#include "support/UiInput.h"

namespace pelko::test {

namespace {

// A function-local static is built on first use, so a registration in another source file may run
// before this file's own globals are initialised.
EngineSetup& registeredSetup() {
    static EngineSetup setup;
    return setup;
}

std::unique_ptr<Engine> the_engine;
std::shared_ptr<Mono::Assembly> the_fixtures;
std::string start_output;
bool window_open = false;

}  // namespace

bool perObjectUpdates() {
    const char* const chosen = std::getenv("PELKO_TEST_PER_OBJECT_UPDATES");
    return chosen != nullptr && std::string(chosen) == "1";
}

namespace {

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
        try {
            the_engine = std::make_unique<Engine>();
            if (setup.constructed) setup.constructed(*the_engine);
            if (setup.init) the_engine->init();
            if (perObjectUpdates()) the_engine->game_object_update_pass = {};
        } catch (...) {
            // gtest reports the failure on standard output: give it back.
            std::fputs(::testing::internal::GetCapturedStdout().c_str(), stdout);
            throw;
        }
        // The capture ends here, so output from loading the fixtures or from `ready` is not part
        // of startOutput().
        start_output = ::testing::internal::GetCapturedStdout();
        if (!setup.fixtures.empty()) the_fixtures = the_engine->runtime.loadAssembly(setup.fixtures);
        if (setup.ready) setup.ready(*the_engine);
    }
    void TearDown() override {
        if (windowStillOpen()) the_engine->closeMainWindow();
        window_open = false;
        // The fixture assembly is let go before the Engine whose runtime loaded it.
        the_fixtures.reset();
        the_engine.reset();
    }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new EngineHost);

}  // namespace

// Replaces the whole setup: a second registration would drop the first one's callbacks, not add to
// them.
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
        // Fresh for each frame and never read, so a quit event does not cut the run short.
        bool running = true;
        the_engine->main_window.pollEvents(&running);
        the_engine->tryDrawFrame(1.0 / 60.0);
    }
}

void click(ImVec2 at) {
    // With 0 steps moveAlong runs no frame, so a click takes three: move, press, release.
    pressAndDrag(at, at, 0);
    releaseAt(at);
}

void moveAlong(ImVec2 from, ImVec2 to, int steps) {
    for (int step = 1; step <= steps; ++step) {
        // Counting from 1 skips `from` and lands on `to`: x from 10 to 50 in 4 steps gives 20, 30,
        // 40, 50.
        const float done = static_cast<float>(step) / static_cast<float>(steps);
        moveMouse(the_engine->main_window.sdl_window,
                  ImVec2(from.x + (to.x - from.x) * done, from.y + (to.y - from.y) * done));
        frames(1);
    }
}

void pressAndDrag(ImVec2 from, ImVec2 to, int steps) {
    SDL_Window* window = the_engine->main_window.sdl_window;
    moveMouse(window, from);
    frames(1);
    mouseButton(window, from, true);
    frames(1);
    moveAlong(from, to, steps);
}

void releaseAt(ImVec2 at) {
    mouseButton(the_engine->main_window.sdl_window, at, false);
    frames(1);
}

}  // namespace pelko::test
