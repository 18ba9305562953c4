#include <gtest/gtest.h>

#include <climits>

#include "engine/FrameCap.h"

namespace {

TEST(FrameCap, SleepsWhatIsLeftOfTheBudgetInWholeMilliseconds) {
    struct Case {
        int32_t fps_max;
        int64_t spent_ns;
        int64_t sleep_ms;
    };
    const Case cases[] = {
        {60, 5000000, 11},          // 16.67 ms budget, 11.67 ms left, truncated
        {60, 0, 16},
        {60, 16666666, 0},          // exactly the budget
        {60, 40000000, 0},          // over budget: no sleep, nothing carried over
        {60, 5000000, 11},          // ...so the next frame gets its whole budget again
        {1, 250000000, 750},
        {1000, 0, 1},
        {1001, 0, 0},               // 0.999 ms truncates to no sleep
        {-1, 0, 0},                 // negative caps never sleep
        {-60, 0, 0},
        {INT32_MIN, 0, 0},
        {INT32_MAX, 0, 0},
        {0, 0, 0},                  // 0 means no cap
        {0, 5000000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sleep_ms, pelko::frameCapDelayMs(c.fps_max, c.spent_ns))
            << "fps_max " << c.fps_max << ", spent " << c.spent_ns << " ns";
}

}  // namespace
