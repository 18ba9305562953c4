#include "gui/ErrorWindow.h"

#include <imgui.h>

namespace pelko::gui {

void drawErrorWindow(const std::string& message, bool* open) {
    ImGui::Begin("ERROR", open, 0);
    ImGui::Text("%s", message.c_str());
    ImGui::End();
}

}  // namespace pelko::gui
