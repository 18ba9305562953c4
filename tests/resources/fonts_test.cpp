// The UI font from the embedded table into Dear ImGui's atlas.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "common/UsefulException.h"
#include "registry_support.h"
#include "resources/fonts.h"

namespace pelko::resources {
namespace {

// Loads fonts from the embedded table and from disk, then reads back the config that each load
// appends to Dear ImGui's atlas. The registry is filled once per process, but each test gets a new
// ImGui context and with it an empty atlas. The atlas pointer belongs to that context and is dead
// after TearDown. A load only adds a config and a font; glyphs exist after Build, so the tests
// that look at them build first.
class FontAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        test::initRegistryOnce();
        ImGui::CreateContext();
        atlas = ImGui::GetIO().Fonts;
    }
    void TearDown() override { ImGui::DestroyContext(); }

    ImFontAtlas* atlas = nullptr;
};

// The expected size is 14 times dpi, and the name shows its whole part, cut and not rounded: 14 x
// 2.828427 = 39.598 gives "39px".
struct DensityCase {
    float dpi;
    float pixels;
    const char* name;
};

TEST_F(FontAtlas, AddsTheEmbeddedFontScaledByTheDensity) {
    const EmbeddedResource* entry = test::tableEntry("fonts/DroidSans.ttf");
    ASSERT_NE(entry, nullptr);
    const DensityCase cases[] = {
        {std::sqrt(2.0f), 19.79899f, "DroidSans 19px"},  // a drawable as large as the window
        {2.828427f, 39.59798f, "DroidSans 39px"},        // twice as many pixels each way
        {1.0f, 14.0f, "DroidSans 14px"},
    };
    for (const DensityCase& c : cases) {
        const int before = atlas->ConfigData.Size;
        ImFont* font = ImFont_LoadFromResource("DroidSans", 14.0f, c.dpi);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(atlas->ConfigData.Size, before + 1);
        // Taken anew after each load, because adding a config may move the atlas's array and leave
        // an older reference dangling.
        const ImFontConfig& config = atlas->ConfigData.back();
        EXPECT_FLOAT_EQ(config.SizePixels, c.pixels);
        EXPECT_STREQ(config.Name, c.name);
        // The atlas frees the data it owns when the context is destroyed, so it has to be given a
        // heap copy; the table's constant bytes can't be freed.
        EXPECT_TRUE(config.FontDataOwnedByAtlas);
        ASSERT_EQ(config.FontDataSize, static_cast<int>(entry->size));
        EXPECT_EQ(std::memcmp(config.FontData, entry->data, entry->size), 0);
        EXPECT_NE(config.FontData, static_cast<const void*>(entry->data)) << "the atlas owns a copy";
        // Ranges are inclusive pairs ended by a zero. The config stores just the pointer, so the
        // array must live until the atlas is built.
        ASSERT_NE(config.GlyphRanges, nullptr);
        EXPECT_EQ(config.GlyphRanges[0], 0x0020);
        EXPECT_EQ(config.GlyphRanges[1], 0xFFFF);
        EXPECT_EQ(config.GlyphRanges[2], 0);
    }
}

TEST_F(FontAtlas, TheFontRastersWithCharactersBeyondAscii) {
    ImFont* font = ImFont_LoadFromResource("DroidSans", 14.0f, std::sqrt(2.0f));
    // Rasterises the added fonts; the font's size and glyphs checked below are filled in here.
    ASSERT_TRUE(atlas->Build());
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_GT(font->FontSize, 18.0f) << "rasterised near 19.8 pixels, as the atlas rounds it";
    EXPECT_LT(font->FontSize, 20.0f);
    EXPECT_NE(font->FindGlyphNoFallback(u'A'), nullptr);
    EXPECT_NE(font->FindGlyphNoFallback(u'\u00e9'), nullptr);  // é
    EXPECT_NE(font->FindGlyphNoFallback(u'\u0416'), nullptr);  // Ж
    // The lookup without fallback returns null for an absent character, where FindGlyph would give
    // a substitute and hide the gap.
    EXPECT_EQ(font->FindGlyphNoFallback(u'\u4e00'), nullptr) << "the font has no CJK, so the atlas has none";
}

TEST_F(FontAtlas, AMissingFontRaisesAndLeavesTheAtlasUnchanged) {
    // One good load first, so the counts start above zero and a failure that dropped existing
    // fonts would show too.
    ImFont_LoadFromResource("DroidSans", 14.0f, 1.0f);
    const int configs = atlas->ConfigData.Size;
    const int fonts = atlas->Fonts.Size;
    // The name is put between "fonts/" and ".ttf" and matched exactly, so "DroidSans.ttf" asks for
    // "fonts/DroidSans.ttf.ttf" and the empty name for "fonts/.ttf".
    for (const char* name : {"NoSuchFont", "droidsans", "DroidSans.ttf", ""}) {
        try {
            ImFont_LoadFromResource(name, 14.0f, 1.0f);
            ADD_FAILURE() << "loaded '" << name << "'";
        } catch (const UsefulException_& e) {
            EXPECT_EQ(e.message, std::string("can't find resource 'fonts/") + name + ".ttf'");
            EXPECT_EQ(e.function, "getResource");
        }
    }
    EXPECT_EQ(atlas->ConfigData.Size, configs);
    EXPECT_EQ(atlas->Fonts.Size, fonts);
}

TEST_F(FontAtlas, LoadsATrueTypeFileFromDiskTheSameWay) {
    ImFont* font = ImFont_LoadFromFile(PELKO_TEST_UI_FONT, 14.0f, 2.828427f);
    ASSERT_NE(font, nullptr);
    const ImFontConfig& config = atlas->ConfigData.back();
    EXPECT_FLOAT_EQ(config.SizePixels, 39.59798f);
    const std::string stem = std::filesystem::path(PELKO_TEST_UI_FONT).stem().string();
    // The config is named after the file without folder or extension. This holds while the stem
    // and its suffix fit the 39 characters of the name field.
    EXPECT_EQ(std::string(config.Name), stem + " 39px");
    EXPECT_EQ(config.FontDataSize, static_cast<int>(test::readFile(PELKO_TEST_UI_FONT).size()));
    EXPECT_EQ(config.GlyphRanges[1], 0xFFFF);
    EXPECT_TRUE(atlas->Build());

    const int configs = atlas->ConfigData.Size;
    try {
        ImFont_LoadFromFile("/nonexistent/font.ttf", 14.0f, 1.0f);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const UsefulException_& e) {
        EXPECT_EQ(e.message, "can't open font file '/nonexistent/font.ttf'");
    }
    // The file has to be opened before the atlas is touched, or a failed load would leave a config
    // without data.
    EXPECT_EQ(atlas->ConfigData.Size, configs);
}

}  // namespace
}  // namespace pelko::resources
