/*
 * Draws one frame's timing and memory numbers into an ImGui window, working out the mean and
 * highest frame time afresh from the recorded history on each call.
 */
#include "gui/StatsWindow.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace pelko::gui {

void drawStatsWindow(const FrameStats& stats, bool* open) {
    ImGui::SetNextWindowPos(ImVec2(60.0f, 390.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380.0f, 320.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Stats", open, 0)) {
        const int count = stats.filled;
        // Until the history is full its samples start at index 0; once full, the plot starts at
        // next and wraps round the array.
        const int offset = count < FrameStats::history ? 0 : stats.next;
        float highest = 0.0f, sum = 0.0f;
        for (int i = 0; i < count; ++i) {
            highest = std::max(highest, stats.frame_ms[static_cast<size_t>(i)]);
            sum += stats.frame_ms[static_cast<size_t>(i)];
        }
        // With no samples yet the mean is 0 instead of a division by zero.
        const float mean = count > 0 ? sum / static_cast<float>(count) : 0.0f;
        char overlay[64];
        std::snprintf(overlay, sizeof(overlay), "mean %.2f ms, highest %.2f ms", mean, highest);
        // The scale's top leaves a fifth of headroom and is at least 1 ms: a highest of 20 gives
        // 24, 0.5 gives 1.
        ImGui::PlotLines("##frame_ms", stats.frame_ms.data(), count, offset, overlay, 0.0f,
                         std::max(highest * 1.2f, 1.0f), ImVec2(-1.0f, 80.0f));
        ImGui::Text("frame time, last %d frames", count);
        ImGui::Text("update pass: %.3f ms", stats.update_pass_ms);
        ImGui::Text("draw pass: %.3f ms", stats.draw_pass_ms);
        ImGui::Text("game objects: %u", stats.game_objects);
        ImGui::Text("sprites: %u", stats.sprites);
        ImGui::Text("managed heap: %.1f MiB, %.1f MiB used", static_cast<double>(stats.heap_size) / 1048576.0,
                    static_cast<double>(stats.heap_used) / 1048576.0);
        ImGui::Text("collections: %lld", static_cast<long long>(stats.collections));
    }
    // ImGui needs End after Begin even when Begin returned false.
    ImGui::End();
}

}  // namespace pelko::gui
