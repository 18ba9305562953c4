#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <map>
#include <string>
#include <utility>

#include "support/UiInput.h"

namespace pelko::test {

// The letters a window drew in the last frame, in the order it drew them and
// without spaces, read back from its draw list: each glyph is a quad whose
// first corner has the glyph's place in the font's texture. Letters outside
// ASCII are left out.
inline std::string drawnLetters(const char* window_name) {
    const ImGuiWindow* window = findWindow(window_name);
    if (window == nullptr) return "";
    std::map<std::pair<float, float>, ImWchar> glyphs;
    for (const ImFontGlyph& glyph : ImGui::GetIO().Fonts->Fonts[0]->Glyphs)
        if (glyph.Visible && glyph.Codepoint < 128) glyphs[{glyph.U0, glyph.V0}] = static_cast<ImWchar>(glyph.Codepoint);
    std::string letters;
    const ImVector<ImDrawVert>& vertices = window->DrawList->VtxBuffer;
    for (int i = 0; i < vertices.Size; ++i) {
        const auto found = glyphs.find({vertices[i].uv.x, vertices[i].uv.y});
        if (found == glyphs.end()) continue;
        letters += static_cast<char>(found->second);
        i += 3;
    }
    return letters;
}

}  // namespace pelko::test
