// The maths helpers of the game API, each group a table of cases run in
// the real runtime against the real Pelko.dll.
#include <gtest/gtest.h>

#include "EngineEnvironment.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"

namespace pelko::test {
namespace {

// The rows of a group that went wrong, one line each; empty when all held.
std::string failures(const char* group) {
    Mono::Method<MonoString*()> method(fixtureClass("MathsCases"), group);
    return toUtf8(method(nullptr));
}

TEST(Maths, Vector2) { EXPECT_EQ(failures("Vector2Failures"), ""); }
TEST(Maths, Mathf) { EXPECT_EQ(failures("MathfFailures"), ""); }
TEST(Maths, Rect) { EXPECT_EQ(failures("RectFailures"), ""); }
TEST(Maths, Color) { EXPECT_EQ(failures("ColorFailures"), ""); }

}  // namespace
}  // namespace pelko::test
