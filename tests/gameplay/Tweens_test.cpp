// Tweens against a timeline of update passes, and the eases' values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameplayEnvironment.h"

namespace pelko::test {
namespace {

class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        clearScene();
        // Follows clearScene so that the log's pass numbers, the 1 in "v12.5@1", count the test's
        // own passes.
        probe<void()>("Log", "Begin")(nullptr);
    }
    void TearDown() override { clearScene(); }

    static std::string position() { return toUtf8(probe<MonoString*()>("Tweening", "Position")(nullptr)); }
    static std::string rotation() { return toUtf8(probe<MonoString*()>("Tweening", "Rotation")(nullptr)); }
};

TEST_F(Tweens, ATweenMovesItsValueEachPassAfterTheUpdatesAndEndsExactlyWithCompleted) {
    makeScenario("Tweening");
    EXPECT_EQ(position(), "0,100") << "nothing moves before the first pass";
    struct Step {
        const char* position;
        const char* log;
    };
    // The position goes from 0,100 to 100,0 in four passes of 0.25 s, so x gains 25 and y loses 25
    // each time. The fixture's Update writes -1,-1, which stays hidden as long as the tween writes
    // after it; seeing it in the fifth pass shows that the tween has let go.
    const Step steps[] = {
        {"25,75", "v12.5@1"},
        {"50,50", "v20@2 counted@2"},
        {"75,25", ""},
        {"100,0", "moved@4"},
        // Done: the Update's own position stands from now on.
        {"-1,-1", ""},
    };
    for (const Step& step : steps) {
        pass();
        EXPECT_EQ(position(), step.position);
        EXPECT_EQ(takeLog(), step.log);
        // The rotation stays at 22.5 once cancelled, so this call is made again after the later
        // passes and has to be harmless then.
        if (rotation() == "22.5") probe<void()>("Tweening", "CancelRotation")(nullptr);
    }
    EXPECT_EQ(rotation(), "22.5") << "a cancelled tween stops where it is, without Completed";
}

TEST_F(Tweens, ATweenStopsWithItsTargetsObject) {
    makeScenario("TweenOfDestroyed");
    pass();
    probe<void(int)>("Probe", "DestroyMade")(nullptr, 0);
    // The first pass after the target is gone must drop the tween quietly instead of writing to a
    // destroyed object.
    EXPECT_NO_THROW(pass());
    EXPECT_FALSE(probe<Mono::Bool()>("TweenOfDestroyed", "IsRunning")(nullptr));
    pass(10.0);
    // The log wasn't taken earlier in this test, so the empty text covers all passes since SetUp,
    // including the long one that would have brought a late Completed.
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Tweens, EachEaseRunsFromZeroToOneByItsFormula) {
    struct Case {
        int ease;
        const char* name;
        // The expected results at 0.25, 0.5 and 0.75, rounded to four decimals where needed, which
        // is why they are compared within 1e-4.
        float quarter, half, three_quarters;
    };
    const Case cases[] = {
        {0, "Linear", 0.25f, 0.5f, 0.75f},
        {1, "InQuad", 0.0625f, 0.25f, 0.5625f},
        {2, "OutQuad", 0.4375f, 0.75f, 0.9375f},
        {3, "InOutQuad", 0.125f, 0.5f, 0.875f},
        // 1 + 2.70158 (t - 1)^3 + 1.70158 (t - 1)^2: past the end in between.
        {4, "OutBack", 0.8174f, 1.0877f, 1.0641f},
        {5, "OutBounce", 0.4727f, 0.7656f, 0.9727f},
    };
    // Refers into probe's list for this signature, so no other method of the same signature may be
    // bound while it is in use: the list could move.
    const auto& evaluate = probe<float(int, float)>("Probe", "Ease");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(evaluate(nullptr, c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(evaluate(nullptr, c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(evaluate(nullptr, c.ease, 0.25f), c.quarter, 1e-4f);
        EXPECT_NEAR(evaluate(nullptr, c.ease, 0.5f), c.half, 1e-4f);
        EXPECT_NEAR(evaluate(nullptr, c.ease, 0.75f), c.three_quarters, 1e-4f);
        // Outside 0 to 1 and NaN are taken as the nearer end.
        EXPECT_FLOAT_EQ(evaluate(nullptr, c.ease, -3.0f), 0.0f);
        EXPECT_NEAR(evaluate(nullptr, c.ease, 7.0f), 1.0f, 1e-6f);
        // NaN compares false with every number, so a clamp made of plain comparisons can let it
        // through; here it has to come out as the start value.
        EXPECT_FLOAT_EQ(evaluate(nullptr, c.ease, std::nanf("")), 0.0f);
    }
}

TEST_F(Tweens, WrongTweensAreRefused) {
    struct Case {
        const char* what;
        const char* outcome;
    };
    const Case cases[] = {
        {"Tween(-1)", "System.ArgumentOutOfRangeException"},
        {"Tween(null)", "System.ArgumentNullException"},
        {"Tween(ease)", "System.ArgumentOutOfRangeException"},
        {"Tween(destroyed)", "System.ObjectDisposedException"},
    };
    for (const Case& c : cases) {
        const std::string outcome = toUtf8(probe<MonoString*(MonoString*)>("Probe", "Refusal")(nullptr, managed(c.what)));
        // Only the start is compared, so the exception's type is fixed while its message may be
        // worded freely.
        EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << c.what << ": " << outcome;
    }
}

}  // namespace
}  // namespace pelko::test
