// The scene's counter and angle, apart from any window.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "scene/drawTutel.h"

namespace {

using pelko::tutel::angle;
using pelko::tutel::nextCount;
using std::numbers::pi;

constexpr int32_t most = std::numeric_limits<int32_t>::max();
constexpr int32_t least = std::numeric_limits<int32_t>::min();

TEST(TutelCounter, CountsUpAndWrapsToZeroInsteadOfOverflowing) {
    EXPECT_EQ(nextCount(1), 2);
    EXPECT_EQ(nextCount(59), 60);
    EXPECT_EQ(nextCount(most - 1), most);
    EXPECT_EQ(nextCount(most), 0);
    EXPECT_EQ(nextCount(0), 1);
}

TEST(TutelAngle, StepsAnEighthOfATurnEveryFpsMaxCalls) {
    const struct {
        int32_t count;
        int32_t fps_max;
        int step;  // eighths of a turn, counter-clockwise
    } cases[] = {
        {1, 60, 0},   {59, 60, 0},  {60, 60, 1},  {119, 60, 1},  {120, 60, 2},
        {420, 60, 7}, {479, 60, 7}, {480, 60, 0},  // eight steps: upright again
        {0, 60, 0},   {5, 1, 5},    {8, 1, 0},    {most, 60, static_cast<int>((most / 60) % 8)},
        {7, 2, 3},    {1, most, 0}, {most, most, 1},
        // a negative cap steps clockwise
        {60, -60, -1}, {1, -1, -1}, {9, -1, -1},  {most, least, 0},
        // no cap: the sprite holds still instead of dividing by zero
        {1, 0, 0},    {most, 0, 0},
    };
    for (const auto& c : cases) {
        const float radians = angle(c.count, c.fps_max);
        EXPECT_FLOAT_EQ(radians, static_cast<float>(c.step * pi / 4))
            << "call " << c.count << " with fps_max " << c.fps_max;
    }
}

TEST(TutelAngle, StaysExactAfterAnyNumberOfTurns) {
    // However far the counter got, the angle is one of the eight steps.
    for (int32_t count : {480000, 123456789, most - 7, most}) {
        const float radians = angle(count, 60);
        const double steps = radians / (pi / 4);
        EXPECT_NEAR(steps, std::round(steps), 1e-6) << count;
        EXPECT_GE(radians, 0.0f);
        EXPECT_LT(radians, 2 * pi);
    }
}

}  // namespace
