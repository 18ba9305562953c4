#pragma once

// The background window's "test" menu, used as a user uses it, and what the
// frame barrier reports on standard error for each of its items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace pelko::test {

struct TestMenuReport {
    int row;             // 0 first: "throw exception", "throw const char*", ...
    std::string starts;  // the report starts with this
    std::string ends;    // and ends with this
};

inline const std::vector<TestMenuReport>& testMenuReports() {
    static const std::vector<TestMenuReport> reports = {
        {0, "Catched exception: example exception\n    at src/gui/MainWindow.cpp:", " in draw_bg_window\n"},
        {1, "Catched error message (const char*): cptr\n", ""},
        {2, "Catched error message (std::string): str\n", ""},
        {3, "Catched unknown error\n", ""},
    };
    return reports;
}

// Opens "test" in the host's window and clicks item `row`.
inline void chooseTestMenuItem(int row) {
    click(mainMenu("test"));
    frames(1);  // the menu lays itself out before it is shown
    ASSERT_TRUE(windowShown("##Menu_00")) << "the \"test\" menu did not open";
    click(menuItem(row));
}

}  // namespace pelko::test
