#include "gui/BuildErrorsWindow.h"

#include <imgui.h>

namespace pelko::gui {

void drawBuildErrorsWindow(const std::string& compiler_messages) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos({viewport->WorkPos.x + 20, viewport->WorkPos.y + 20}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({viewport->WorkSize.x * 0.8f, 0}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Build failed")) {
        ImGui::TextUnformatted("The game goes on with its last good build. The compiler said:");
        ImGui::Separator();
        ImGui::TextUnformatted(compiler_messages.data(), compiler_messages.data() + compiler_messages.size());
    }
    ImGui::End();
}

}  // namespace pelko::gui
