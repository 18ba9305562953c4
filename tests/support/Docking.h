#pragma once

// Dear ImGui's docking as the tests see it: where a window is docked, the
// dockspace's nodes, and where the drop targets of a drag lie. It compiles
// against any tree; without IMGUI_HAS_DOCK there are no dock nodes at all,
// which is what these accessors then say.

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <optional>

#include "support/UiInput.h"

namespace pelko::test {

// What the tests read of one dock node.
struct DockNodeView {
    ImGuiID id = 0;
    ImGuiID parent = 0;  // 0 for a root node
    ImGuiID root = 0;    // the dockspace's id for every node of a dockspace
    bool central = false;
    int windows = 0;
    ImRect rect;
};

#ifdef IMGUI_HAS_DOCK

inline std::optional<DockNodeView> viewOf(const ImGuiDockNode* node) {
    if (node == nullptr) return std::nullopt;
    const ImGuiDockNode* root = node;
    while (root->ParentNode != nullptr) root = root->ParentNode;
    return DockNodeView{node->ID, node->ParentNode ? node->ParentNode->ID : 0, root->ID, node->IsCentralNode(),
                        node->Windows.Size,
                        ImRect(node->Pos.x, node->Pos.y, node->Pos.x + node->Size.x, node->Pos.y + node->Size.y)};
}

// The node the named window is docked in, if it is docked.
inline std::optional<DockNodeView> dockNodeOf(const char* window_name) {
    const ImGuiWindow* window = findWindow(window_name);
    return window ? viewOf(window->DockNode) : std::nullopt;
}

inline std::optional<DockNodeView> dockNode(ImGuiID id) { return viewOf(ImGui::DockBuilderGetNode(id)); }

inline std::optional<DockNodeView> centralNodeOf(ImGuiID dockspace) {
    return viewOf(ImGui::DockBuilderGetCentralNode(dockspace));
}

inline bool dockingEnabled() {
    const ImGuiIO& io = ImGui::GetIO();
    return (io.ConfigFlags & ImGuiConfigFlags_DockingEnable) && io.ConfigDockingTransparentPayload;
}

// The root window a dock node is drawn into: for a dockspace, the window
// that submitted it (the node's own host is a child of that window).
inline const ImGuiWindow* windowHosting(ImGuiID node) {
    const ImGuiDockNode* found = ImGui::DockBuilderGetNode(node);
    return found && found->HostWindow ? found->HostWindow->RootWindow : nullptr;
}

inline bool isDocked(const char* window_name) {
    const ImGuiWindow* window = findWindow(window_name);
    return window != nullptr && (window->DockNode != nullptr || window->DockId != 0);
}

#else

inline std::optional<DockNodeView> dockNodeOf(const char*) { return std::nullopt; }
inline std::optional<DockNodeView> dockNode(ImGuiID) { return std::nullopt; }
inline std::optional<DockNodeView> centralNodeOf(ImGuiID) { return std::nullopt; }
inline bool dockingEnabled() { return false; }
inline const ImGuiWindow* windowHosting(ImGuiID) { return nullptr; }
inline bool isDocked(const char*) { return false; }

#endif

// The id of a dockspace submitted inside the named window: what
// ImGui::GetID gives for its name while that window is current, its name
// hashed with the window's id (the hash of the window's name).
inline ImGuiID dockspaceId(const char* window_name, const char* dockspace_name) {
    return ImHashStr(dockspace_name, 0, ImHashStr(window_name, 0, 0));
}

// The centre of a drop target that a window dragged over a dock node offers:
// ImGuiDir_None is the middle of the five-way selector in the node's centre,
// the four directions with `outer` are the targets along the edges of a
// dockspace's root node. Dear ImGui 1.91 lays them out from the font size
// and the node's rectangle as done here; aiming at the centre is what a
// hand does.
inline ImVec2 dropTarget(const ImRect& node, ImGuiDir dir, bool outer) {
    const float font = ImGui::GetIO().FontDefault ? ImGui::GetIO().FontDefault->FontSize : ImGui::GetFontSize();
    const float smaller_axis = std::fmin(node.GetWidth(), node.GetHeight());
    const float half = std::fmin(font * 1.5f, std::fmax(font * 0.5f, smaller_axis / 8.0f));
    const float across = std::trunc(outer ? half * 1.5f : half);
    const float along = std::trunc(outer ? half * 0.8f : half * 0.9f);
    const ImVec2 off = outer ? ImVec2(std::trunc(node.GetWidth() * 0.5f - along),
                                      std::trunc(node.GetHeight() * 0.5f - along))
                             : ImVec2(std::trunc(across * 2.4f), std::trunc(across * 2.4f));
    const ImVec2 centre(std::trunc(node.GetCenter().x), std::trunc(node.GetCenter().y));
    switch (dir) {
        case ImGuiDir_Left: return {centre.x - off.x, centre.y};
        case ImGuiDir_Right: return {centre.x + off.x, centre.y};
        case ImGuiDir_Up: return {centre.x, centre.y - off.y};
        case ImGuiDir_Down: return {centre.x, centre.y + off.y};
        default: return centre;
    }
}

}  // namespace pelko::test
