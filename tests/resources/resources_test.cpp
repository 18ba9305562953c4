// The registry over the engine's own embedded table, and the size format of
// its log.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/UsefulException.h"
#include "registry_support.h"
#include "resources/resources.h"

namespace pelko::resources {
namespace {

using test::initRegistryOnce;
using test::readFile;

// Checks the registry against the asset files on disk: what init logs, what the table holds, how
// names are matched and what a second init does. The registry is filled once per process and can't
// be reset, so the tests that look up call initRegistryOnce first and then just read. That keeps
// them independent of the order they run in, and lets the log test see the first run's output even
// when another test triggered it. The size format is a plain function and needs no registry.
const std::string assets_dir = PELKO_TEST_ASSETS_DIR;
const std::string ui_font = PELKO_TEST_UI_FONT;

struct SizeCase {
    uint64_t size;
    const char* text;
};

TEST(FormatSizeHumanReadable, GivesThreeSignificantDigitsAndAUnit) {
    // The size is divided by the largest unit that fits and printed with three significant digits:
    // 190044 / 1024 = 185.59 gives "186K". Sizes below 1024 are printed whole, hence the four
    // digits of 1023. G is the last unit, so 5 << 40 is 5120 G and comes out as "5.12e+03G".
    const std::vector<SizeCase> cases = {
        {0, "0"},
        {1, "1"},
        {1023, "1023"},
        {1024, "1K"},
        {1536, "1.5K"},
        {1023 * 1024, "1.02e+03K"},  // the largest K values come out in exponent form
        {uint64_t{1} << 20, "1M"},
        {(uint64_t{7} << 20) / 2, "3.5M"},
        {(uint64_t{1} << 20) + 1023, "1M"},  // the shift drops what is below a whole KiB
        {uint64_t{1} << 30, "1G"},
        {uint64_t{5} << 40, "5.12e+03G"},
        {190044, "186K"},
        {37786, "36.9K"},
        {217360, "212K"},
        {UINT64_MAX, "1.72e+10G"},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(formatSizeHumanReadable(c.size), c.text) << "size " << c.size;
    }
}

TEST(Registry, LogsEveryEmbeddedAssetWithItsSizeThenTheLoader) {
    const std::string expected =
        "loading resource 'fonts/DroidSans.ttf' " + formatSizeHumanReadable(readFile(ui_font).size()) + "\n" +
        "loading resource 'tutel.png' " + formatSizeHumanReadable(readFile(assets_dir + "/tutel.png").size()) +
        "\n" + "initialized resource loader\n";
    // The log was kept from the one init of the process, so this compares the same text whichever
    // test came first.
    EXPECT_EQ(initRegistryOnce(), expected);
}

TEST(Registry, TableHoldsTheAssetTreeSortedByPathVerbatim) {
    initRegistryOnce();
    // Fatal, because the loop indexes two entries.
    ASSERT_EQ(EmbeddedResource_table_count, 2);
    const struct {
        const char* name;
        std::string source;
    } expected[] = {{"fonts/DroidSans.ttf", ui_font}, {"tutel.png", assets_dir + "/tutel.png"}};
    for (int i = 0; i < 2; ++i) {
        const EmbeddedResource& entry = EmbeddedResource_table[i];
        EXPECT_STREQ(entry.name, expected[i].name);
        const std::string bytes = readFile(expected[i].source);
        // Sizes first: a mismatch stops the test before the bytes are compared over the wrong
        // length.
        ASSERT_EQ(entry.size, bytes.size()) << entry.name;
        EXPECT_EQ(std::string(entry.data, entry.size), bytes) << entry.name;

        const Resource& resource = getResource(entry.name);
        EXPECT_EQ(resource.name, entry.name);
        EXPECT_EQ(resource.size, entry.size);
    }
}

TEST(Registry, TutelIsA512SquarePng) {
    initRegistryOnce();
    const std::string png = readFile(assets_dir + "/tutel.png");
    // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk (4 length, 4 type, 13 data,
    // 4 CRC), which covers the offsets read below.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Each byte passes through uint8_t first, as a signed char above 0x7f would spread its sign
    // over the higher bytes. The bytes 00 00 02 00 give 512.
    const auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    // IHDR's data starts at 16: 8 of signature, 4 of length and 4 of type.
    EXPECT_EQ(be32(16), 512u);  // IHDR width
    EXPECT_EQ(be32(20), 512u);  // IHDR height
    EXPECT_EQ(png[24], 8);      // bit depth
    EXPECT_EQ(png[25], 6);      // colour type: RGBA
}

TEST(Registry, NamesMatchExactly) {
    initRegistryOnce();
    EXPECT_EQ(getResource("tutel.png").name, "tutel.png");
    // Names are compared as they stand: no change of case, no trimming, no path clean-up, no
    // swapped slashes and no search by file name alone.
    for (const char* name : {"Tutel.png", "/tutel.png", "tutel.png ", "tutel", "TUTEL.PNG", "DroidSans.ttf",
                             "fonts/droidsans.ttf", "fonts\\DroidSans.ttf", "./tutel.png", ""}) {
        try {
            getResource(name);
            ADD_FAILURE() << "found '" << name << "'";
        } catch (const UsefulException_& e) {
            EXPECT_EQ(e.message, std::string("can't find resource '") + name + "'");
            EXPECT_EQ(e.function, "getResource");
            EXPECT_EQ(e.file, "src/resources/resources.cpp");
        }
    }
}

TEST(Registry, ASecondInitFailsAndLeavesTheRegistryAsItWas) {
    initRegistryOnce();
    // Addresses are kept, not copies, so a second init that rebuilt the entries with equal
    // contents would still be noticed.
    const Resource* font = &getResource("fonts/DroidSans.ttf");
    const Resource* tutel = &getResource("tutel.png");

    ::testing::internal::CaptureStdout();
    try {
        init();
        ADD_FAILURE() << "second init succeeded";
    } catch (const UsefulException_& e) {
        EXPECT_EQ(e.message, "resource has been initialized already");
        EXPECT_EQ(e.function, "init");
        EXPECT_EQ(e.file, "src/resources/resources.cpp");
    }
    // The refusal comes before the first log line, so not even one entry is visited again.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "nothing is loaded again";

    // References handed out earlier stay valid across the failed call.
    EXPECT_EQ(&getResource("fonts/DroidSans.ttf"), font);
    EXPECT_EQ(&getResource("tutel.png"), tutel);
    EXPECT_EQ(tutel->size, test::tableEntry("tutel.png")->size);
}

TEST(Registry, ResourcesAreCopyableAndTheirCopiesOpenTheSameBytes) {
    initRegistryOnce();
    Resource copy = getResource("tutel.png");
    // The moved object must carry the opener along with the name; the source isn't used
    // afterwards.
    Resource moved = std::move(copy);
    EXPECT_EQ(moved.name, "tutel.png");
    auto stream = moved.openStream();
    char first = 0;
    stream->get(first);
    EXPECT_EQ(first, '\x89');

    // A null opener is accepted by the constructor, and the failure waits until a stream is asked
    // for.
    Resource empty("empty", 0, nullptr);
    EXPECT_THROW(empty.openStream(), std::bad_function_call);
}

}  // namespace
}  // namespace pelko::resources
