// The build's generator over a fixture tree: what it embeds, in which order,
// and byte for byte. The fonts in it have long names, for the atlas's
// 40-character name field.

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/UsefulException.h"
#include "registry_support.h"
#include "resources/fonts.h"

namespace pelko::resources {
namespace {

// Compares the table linked into this program with the files it was made from, then uses some of
// its entries through the registry and the font atlas. The expected bytes are read from disk at
// run time, so the fixture files can change without edits here, except for the ones whose contents
// are spelled out. The first test reads the global array directly; the others go through
// getResource and so fill the registry first.
const std::string fixture_dir = PELKO_TEST_FIXTURE_DIR;
const std::string ui_font = PELKO_TEST_UI_FONT;

// With the 5 characters of " 19px" these give 38, 39, 40 and 65, on both sides of the 39 that fit.
const std::string name33 = "ThirtyThreeCharactersLongFontName";
const std::string name34 = "ThirtyFourCharactersLongFontNameXY";
const std::string name35 = "ThirtyFiveCharactersLongFontNameXYZ";
const std::string name60 = "SixtyCharactersSixtyCharactersSixtyCharactersSixtyCharacters";

TEST(GeneratedTable, HoldsTheTreeAndTheGivenFilesSortedByName) {
    // The order is by character code, so "B" (0x42) comes before "e" (0x65), and among the fonts
    // "Si" < "ThirtyFi" < "ThirtyFo" < "ThirtyT", whatever their lengths.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"B-upper.txt", fixture_dir + "/B-upper.txt"},
        {"empty.dat", fixture_dir + "/empty.dat"},
        {"fonts/" + name60 + ".ttf", ui_font},
        {"fonts/" + name35 + ".ttf", ui_font},
        {"fonts/" + name34 + ".ttf", ui_font},
        {"fonts/" + name33 + ".ttf", ui_font},
        {"hello.txt", fixture_dir + "/hello.txt"},
        {"nested/deeper/zeros.bin", fixture_dir + "/nested/deeper/zeros.bin"},
    };
    // Fatal on a mismatch, since the loop below would otherwise index past the end of the table.
    ASSERT_EQ(EmbeddedResource_table_count, static_cast<int32_t>(expected.size()))
        << "hidden and excluded files stay out";
    for (size_t i = 0; i < expected.size(); ++i) {
        const EmbeddedResource& entry = EmbeddedResource_table[i];
        EXPECT_EQ(entry.name, expected[i].first);
        const std::string bytes = test::readFile(expected[i].second);
        ASSERT_EQ(entry.size, bytes.size()) << entry.name;
        EXPECT_EQ(std::string(entry.data, entry.size), bytes) << entry.name;
        // Holds for the empty file too: its size is 0 but its pointer is still not null.
        ASSERT_NE(entry.data, nullptr);
    }
}

TEST(GeneratedTable, RegistersEveryEntryIncludingAnEmptyFile) {
    test::initRegistryOnce();
    auto stream = getResource("nested/deeper/zeros.bin").openStream();
    // Filled with a character that the file doesn't hold, so a short read shows up in the
    // comparison.
    std::string bytes(10, '?');
    stream->read(bytes.data(), 10);
    // The length is given because the data contains zero bytes, and a plain literal would end at
    // the first.
    EXPECT_EQ(bytes, std::string("\0\1\0\xff\0zero\0", 10));

    const Resource& empty = getResource("empty.dat");
    EXPECT_EQ(empty.size, 0u);
    EXPECT_EQ(empty.openStream()->get(), std::char_traits<char>::eof());
    EXPECT_THROW(getResource(".hidden"), UsefulException_);
    EXPECT_THROW(getResource("ignored.skip"), UsefulException_);
}

TEST(GeneratedTable, LongFontNamesAreCutToTheAtlasNameField) {
    test::initRegistryOnce();
    ImGui::CreateContext();
    const struct {
        const std::string& font;
        std::string config_name;
    } cases[] = {
        {name33, name33 + " 19px"},                   // 38 characters
        {name34, name34 + " 19px"},                   // 39: the field's limit
        {name35, (name35 + " 19px").substr(0, 39)},   // 40, one cut
        {name60, name60.substr(0, 39)},
    };
    for (const auto& c : cases) {
        ImFont* font = ImFont_LoadFromResource(c.font, 14.0f, std::sqrt(2.0f));
        EXPECT_NE(font, nullptr) << c.font;
        const ImFontConfig& config = ImGui::GetIO().Fonts->ConfigData.back();
        EXPECT_EQ(std::string(config.Name), c.config_name);
        // The field has 40 characters and one of them is the terminating zero, which must survive
        // the cut.
        EXPECT_EQ(std::strlen(config.Name), std::min<size_t>(c.config_name.size(), 39));
        EXPECT_FLOAT_EQ(config.SizePixels, 19.79899f);
    }
    EXPECT_TRUE(ImGui::GetIO().Fonts->Build()) << "every font is still added";
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace pelko::resources
