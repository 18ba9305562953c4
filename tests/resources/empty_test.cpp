// An empty table, and the registry before init.

#include <gtest/gtest.h>

#include "common/UsefulException.h"
#include "resources/resources.h"

namespace pelko::resources {
namespace {

// Walks one registry through its states in order: lookups and loading are refused before init,
// init then succeeds on a table of zero entries, and later lookups fail with a different message.
// The order matters because init works once per process, so the checks before it can't be moved
// below it or repeated after it.
TEST(EmptyTable, LookupsBeforeInitFailCleanlyThenInitRegistersNothing) {
    try {
        getResource("tutel.png");
        ADD_FAILURE() << "a lookup before init succeeded";
    } catch (const UsefulException_& e) {
        EXPECT_EQ(e.message, "can't get resource 'tutel.png' before the resource loader is initialized");
        EXPECT_EQ(e.function, "getResource");
        EXPECT_EQ(e.file, "src/resources/resources.cpp");
    }
    try {
        loadEmbeddedresources();
        ADD_FAILURE() << "loading before init succeeded";
    } catch (const UsefulException_& e) {
        EXPECT_EQ(e.message, "can't load resources before the resource loader is initialized");
    }

    ::testing::internal::CaptureStdout();
    init();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "initialized resource loader\n");

    // The second name is that of the array's one element, which a loader ignoring the count of 0
    // would register.
    for (const char* name : {"tutel.png", "never-read", ""}) {
        try {
            getResource(name);
            ADD_FAILURE() << "found '" << name << "'";
        } catch (const UsefulException_& e) {
            EXPECT_EQ(e.message, std::string("can't find resource '") + name + "'");
        }
    }
}

}  // namespace
}  // namespace pelko::resources
