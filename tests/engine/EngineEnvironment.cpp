#include "EngineEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

#include "resources/resources.h"
#include "support/EngineFrames.h"

namespace pelko::test {

namespace {

std::unique_ptr<Engine> the_engine;
bool window_open = false;

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // As in main: resources first, the window's font comes from them.
        resources::init();
        the_engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        if (window_open) {
            the_engine->closeMainWindow();
        }
        window_open = false;
        the_engine.reset();
    }
};

}  // namespace

Engine& engine() { return *the_engine; }

void ensureWindowOpen() {
    if (window_open) return;
    the_engine->main_window = gui::MainWindow{};
    the_engine->openMainWindow("pelko");
    // Window placement from earlier runs must not leak into the tests.
    ImGui::GetIO().IniFilename = nullptr;
    window_open = true;
}

void windowClosed() { window_open = false; }

void frames(int count) { test::runFrames(*the_engine, count); }

void click(ImVec2 at) { test::clickAt(*the_engine, at); }

}  // namespace pelko::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new pelko::test::EngineEnvironment());
    return RUN_ALL_TESTS();
}
