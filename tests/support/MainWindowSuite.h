#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "gui/MainWindow.h"
#include "resources/resources.h"

namespace pelko::test {

// A test suite with the program's window open, without an Engine: opened
// before the suite's first test, with no UI settings file read or written,
// and closed after its last.
class MainWindowSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // open() loads the UI font from the embedded resources, which are
        // registered once per process.
        [[maybe_unused]] static const bool resources_registered = (resources::init(), true);
        window = std::make_unique<gui::MainWindow>();
        window->open("pelko");
        // Window placement from earlier runs must not leak into the tests.
        ImGui::GetIO().IniFilename = nullptr;
    }
    static void TearDownTestSuite() {
        window->close();
        window.reset();
    }

    static inline std::unique_ptr<gui::MainWindow> window;
};

}  // namespace pelko::test
