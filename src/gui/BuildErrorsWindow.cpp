/*
 * Draws one Dear ImGui window per call, with a section for each string that isn't empty and a
 * separator between the two when both are there.
 */
#include "gui/BuildErrorsWindow.h"

#include <imgui.h>

namespace pelko::gui {

void drawBuildErrorsWindow(const std::string& compiler_messages, const std::string& reload_failure) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos({viewport->WorkPos.x + 20, viewport->WorkPos.y + 20}, ImGuiCond_FirstUseEver);
    // A height of 0 fits the window to its text.
    ImGui::SetNextWindowSize({viewport->WorkSize.x * 0.8f, 0}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Build failed")) {
        if (!compiler_messages.empty()) {
            ImGui::TextUnformatted("The game goes on with its last good build. The compiler said:");
            ImGui::Separator();
            // Passed as plain text, so a percent sign in a message is not read as a format.
            ImGui::TextUnformatted(compiler_messages.data(), compiler_messages.data() + compiler_messages.size());
        }
        if (!reload_failure.empty()) {
            if (!compiler_messages.empty()) ImGui::Separator();
            ImGui::TextUnformatted("The new build couldn't take the scene over, and the game goes on with the code "
                                   "it ran before:");
            ImGui::Separator();
            ImGui::TextUnformatted(reload_failure.data(), reload_failure.data() + reload_failure.size());
        }
    }
    // Dear ImGui needs End even when Begin returned false.
    ImGui::End();
}

}  // namespace pelko::gui
