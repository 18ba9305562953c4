#include "resources/fonts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "resources/resources.h"

namespace pelko::resources {

namespace {

// Space up to the end of the Basic Multilingual Plane: the atlas keeps the
// characters the font has.
const ImWchar glyph_ranges[] = {0x0020, 0xFFFF, 0};

struct ImGuiMemFree {
    void operator()(void* block) const { ImGui::MemFree(block); }
};
// Owns a font buffer until the atlas takes it over.
using FontBuffer = std::unique_ptr<char, ImGuiMemFree>;

FontBuffer allocateFontBuffer(size_t size) { return FontBuffer(static_cast<char*>(ImGui::MemAlloc(size))); }

// "<name> <pixels>px", cut to the atlas's name field.
ImFontConfig makeFontConfig(const std::string& name, float pixel_size) {
    ImFontConfig config;
    std::snprintf(config.Name, sizeof(config.Name), "%s %ipx", name.c_str(), static_cast<int>(pixel_size));
    return config;
}

ImFont* addFont(FontBuffer buffer, size_t size, float pixel_size, const ImFontConfig& config) {
    // FontDataOwnedByAtlas stays true: the atlas frees the buffer with
    // ImGui::MemFree when it is cleared or destroyed.
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(buffer.release(), static_cast<int>(size), pixel_size,
                                                      &config, glyph_ranges);
}

}  // namespace

ImFont* ImFont_LoadFromResource(const std::string& name, float size, float dpi) {
    const float pixel_size = size * dpi;
    const ImFontConfig config = makeFontConfig(name, pixel_size);
    const Resource& resource = getResource("fonts/" + name + ".ttf");
    const auto byte_count = static_cast<size_t>(resource.size);
    FontBuffer buffer = allocateFontBuffer(byte_count);
    {
        const std::unique_ptr<std::istream> stream = resource.openStream();
        stream->read(buffer.get(), static_cast<std::streamsize>(byte_count));
    }
    return addFont(std::move(buffer), byte_count, pixel_size, config);
}

ImFont* ImFont_LoadFromFile(const std::string& path, float size, float dpi) {
    const float pixel_size = size * dpi;
    const ImFontConfig config = makeFontConfig(std::filesystem::path(path).stem().string(), pixel_size);
    // Read here rather than by the atlas, which aborts on a missing file.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        PELKO_THROW(UsefulException_, _pelko_format("can't open font file '%s'", 1, path.c_str()));
    }
    const auto byte_count = static_cast<size_t>(file.tellg());
    FontBuffer buffer = allocateFontBuffer(byte_count);
    file.seekg(0);
    if (!file.read(buffer.get(), static_cast<std::streamsize>(byte_count))) {
        PELKO_THROW(UsefulException_, _pelko_format("can't read font file '%s'", 1, path.c_str()));
    }
    return addFont(std::move(buffer), byte_count, pixel_size, config);
}

}  // namespace pelko::resources
