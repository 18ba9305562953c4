#pragma once

#include <imgui.h>

#include <string>

namespace pelko::resources {

// Adds the embedded font "fonts/<name>.ttf" to the current Dear ImGui
// context's atlas at size * dpi pixels; the atlas owns the font's bytes from
// then on. Needs a current context and the initialised resource registry.
ImFont* ImFont_LoadFromResource(const std::string& name, float size, float dpi);

// The same for a TrueType file on disk, named after the file without its
// folder and extension.
ImFont* ImFont_LoadFromFile(const std::string& path, float size, float dpi);

}  // namespace pelko::resources
