#pragma once

#include <string>

namespace pelko::gui {

// The "ERROR" window: the whole message as one text item; its close button
// writes false to *open.
void drawErrorWindow(const std::string& message, bool* open);

}  // namespace pelko::gui
