#include "gui/ErrorWindow.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace pelko::gui {

namespace {

// Keeps "ERROR" within the main window's work area (below the menu bar),
// whatever its text and whatever the main window's size: Dear ImGui fits a
// new window to its content, which can put its title bar and close button
// beyond the window's edge. Text beyond the window's size scrolls.
void keepWithinMainWindow() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), viewport->WorkSize);
    const ImGuiWindow* window = ImGui::FindWindowByName("ERROR");
    if (window == nullptr) return;
#ifdef IMGUI_HAS_DOCK
    // A docked window lies in its dock node, which is within the window.
    if (window->DockNode != nullptr) return;
#endif
    const ImVec2 size{std::min(window->Size.x, viewport->WorkSize.x), std::min(window->Size.y, viewport->WorkSize.y)};
    const ImVec2 work_end{viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y};
    const ImVec2 pos{std::max(viewport->WorkPos.x, std::min(window->Pos.x, work_end.x - size.x)),
                     std::max(viewport->WorkPos.y, std::min(window->Pos.y, work_end.y - size.y))};
    if (pos.x != window->Pos.x || pos.y != window->Pos.y) ImGui::SetNextWindowPos(pos);
}

}  // namespace

void drawErrorWindow(const std::string& message, bool* open) {
    keepWithinMainWindow();
    ImGui::Begin("ERROR", open, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::Text("%s", message.c_str());
    ImGui::End();
}

}  // namespace pelko::gui
