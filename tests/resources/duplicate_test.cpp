// Loading stops at a duplicate name: what came before stays registered.

#include <gtest/gtest.h>

#include "common/UsefulException.h"
#include "resources/resources.h"

namespace pelko::resources {
namespace {

// Runs the loader over a table whose third entry repeats the first name, then inspects what the
// failed run left behind. The registry is shared by the whole process and fills in table order, so
// the steps depend on each other: the first init must be the one that throws, and the lookups and
// the second init probe its leftovers. Content is read through a fresh stream per call, so a name
// can be read again and compared.
std::string contentOf(const std::string& name) {
    auto stream = getResource(name).openStream();
    return {std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
}

TEST(DuplicateTable, InitStopsAtTheDuplicateAndKeepsTheEarlierEntry) {
    ::testing::internal::CaptureStdout();
    try {
        init();
        ADD_FAILURE() << "a duplicate name was accepted";
    } catch (const UsefulException_& e) {
        EXPECT_EQ(e.message, "can't load duplicate resource 'a.txt'");
        EXPECT_EQ(e.function, "loadEmbeddedresources");
        EXPECT_EQ(e.file, "src/resources/resources.cpp");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "loading resource 'a.txt' 5\n"
              "loading resource 'b.txt' 6\n"
              "loading resource 'a.txt' 6\n")
        << "the duplicate is logged, nothing after it, and the loader never reports ready";

    EXPECT_EQ(contentOf("a.txt"), "first");
    EXPECT_EQ(getResource("a.txt").size, 5u);
    EXPECT_EQ(contentOf("b.txt"), "second");
    // This entry comes after the duplicate in the table, so the loader stopped before reaching it.
    EXPECT_THROW(getResource("c.txt"), UsefulException_);

    // The failed run still counts as the one init: a second call is refused instead of resuming
    // after the duplicate.
    try {
        init();
        ADD_FAILURE() << "init ran twice";
    } catch (const UsefulException_& e) {
        EXPECT_EQ(e.message, "resource has been initialized already");
    }
    EXPECT_EQ(contentOf("a.txt"), "first");
}

}  // namespace
}  // namespace pelko::resources
