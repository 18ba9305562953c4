// Coroutines against a timeline of update passes: where their steps fall
// among the Updates, each kind of wait, stopping, destroying, failures and
// the inspector's pause.
#include <gtest/gtest.h>

#include <string>

#include "GameplayEnvironment.h"
#include "common/UsefulException.h"

namespace pelko::test {
namespace {

class Coroutines : public ::testing::Test {
protected:
    void SetUp() override {
        clearScene();
        probe<void()>("Log", "Begin")(nullptr);
    }
    void TearDown() override { clearScene(); }

    // The log of each of `count` passes of `seconds`.
    static std::vector<std::string> passes(int count, double seconds = 0.25) {
        std::vector<std::string> logs;
        for (int i = 0; i < count; ++i) {
            pass(seconds);
            logs.push_back(takeLog());
        }
        return logs;
    }
};

TEST_F(Coroutines, StepsRunRightAfterTheirComponentsUpdateOncePerPassFromTheNextPassOn) {
    makeScenario("Ordering");
    makeScenario("Ordering");
    // Started in OnAttached, a coroutine runs at once to its first yield.
    EXPECT_EQ(takeLog(), "a0:0@0 a0:1@0");
    const std::vector<std::string> expected = {
        "update:0@1 a1:0@1 update:1@1 a1:1@1",
        // Started in an Update, it runs to its first yield there and waits
        // for the next pass; the one that began earlier goes on after it.
        "update:0@2 b0:0@2 a2:0@2 update:1@2 b0:1@2 a2:1@2",
        "update:0@3 b1:0@3 update:1@3 b1:1@3",
        "update:0@4 b2:0@4 update:1@4 b2:1@4",
        // Their coroutines done, the objects are updated as before.
        "update:0@5 update:1@5",
    };
    EXPECT_EQ(passes(5), expected);
}

TEST_F(Coroutines, AComponentWithoutUpdateRunsItsCoroutineUntilItIsStoppedOrItsObjectDestroyed) {
    const char* ways[] = {"Stop", "StopAll", "Destroy"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        probe<void()>("Log", "Begin")(nullptr);
        makeScenario("OnlyCoroutine");
        EXPECT_EQ(takeLog(), "tick0@0");
        EXPECT_EQ(passes(2), (std::vector<std::string>{"tick1@1", "tick2@2"}));
        if (std::string(way) == "Destroy") probe<void(int)>("Probe", "DestroyMade")(nullptr, 0);
        else probe<void()>("OnlyCoroutine", way)(nullptr);
        EXPECT_FALSE(probe<Mono::Bool()>("OnlyCoroutine", "IsRunning")(nullptr));
        EXPECT_EQ(passes(2), (std::vector<std::string>{"", ""}));
        clearScene();
    }
}

TEST_F(Coroutines, EachKindOfWaitResumesInThePassWhereItsDone) {
    makeScenario("Waits");
    EXPECT_EQ(takeLog(), "start@0");
    // A second of game time is four passes of a quarter.
    EXPECT_EQ(passes(4), (std::vector<std::string>{"", "", "", "second@4"}));
    EXPECT_EQ(passes(1), (std::vector<std::string>{""})) << "WaitUntil held while its condition is false";
    probe<void()>("Waits", "SetFlag")(nullptr);
    const std::vector<std::string> expected = {
        // A yielded IEnumerator starts at once, as a coroutine of its own,
        "flag@6 inner@6",
        "",
        "inner end@8",
        // and the one that yielded it goes on in the next pass; so does one
        // that yields a Coroutine.
        "inner done@9 inner@9",
        "",
        "inner end@11",
        "other done@12",
        // A Task: Time.Delay(0.5) is due at the beginning of the second pass.
        "",
        "task done@14",
        // Anything else waits for the next pass.
        "end@15",
        "",
    };
    EXPECT_EQ(passes(11), expected);
}

TEST_F(Coroutines, WaitingForSecondsAddsUpTheFramesOwnTimesExactly) {
    makeScenario("Waits");
    takeLog();
    // Ten tenths do not sum to 1.0 in binary, yet they are a second.
    const std::vector<std::string> logs = passes(10, 0.1);
    EXPECT_EQ(logs.back(), "second@10");
    for (size_t i = 0; i + 1 < logs.size(); ++i) EXPECT_EQ(logs[i], "") << i;
}

// Game time, as Time.Scale makes it: at half speed a second's wait takes
// twice the frames.
TEST_F(Coroutines, WaitingForSecondsFollowsTimeScale) {
    makeScenario("Waits");
    takeLog();
    engine().game_clock.scale = 0.5;
    const std::vector<std::string> logs = passes(20, 0.1);
    engine().game_clock.scale = 1.0;
    EXPECT_EQ(logs.back(), "second@20");
    for (size_t i = 0; i + 1 < logs.size(); ++i) EXPECT_EQ(logs[i], "") << i;
}

TEST_F(Coroutines, DestroyingItsObjectFromACoroutineEndsEveryCoroutineOfIt) {
    makeScenario("SelfDestroying");
    EXPECT_EQ(takeLog(), "bystander@0");
    EXPECT_EQ(passes(3), (std::vector<std::string>{"destroying@1 after destroy@1", "", ""}));
}

TEST_F(Coroutines, ACoroutineThatStopsItselfEndsAtItsYield) {
    makeScenario("SelfStopping");
    EXPECT_EQ(passes(3), (std::vector<std::string>{"stopping@1", "", ""}));
}

TEST_F(Coroutines, AnExceptionEndsTheCoroutineAndTheFramesPassAsOneFromUpdateDoes) {
    makeScenario("ThrowingCoroutine");
    EXPECT_EQ(takeLog(), "armed@0");
    ::testing::internal::CaptureStderr();
    const auto failure = failureOf([] { pass(); });
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Some C# exception occured");
    EXPECT_NE(printed.find("System.InvalidOperationException: boom in a coroutine"), std::string::npos) << printed;
    // The coroutine's own method, and its line in the fixture's source.
    const size_t frame = printed.find("\n  at PelkoGameplayTests.ThrowingCoroutine+<Explode>");
    ASSERT_NE(frame, std::string::npos) << printed;
    const std::string line = printed.substr(frame, printed.find('\n', frame + 1) - frame);
    EXPECT_NE(line.find("GameplayFixtures.cs:"), std::string::npos) << line;
    // Ended: the next pass has nothing of it.
    EXPECT_NO_THROW(pass());
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Coroutines, TheyWaitWhileTheInspectorPausesTheGame) {
    ensureWindowOpen();
    auto& controls = engine().main_window.inspector_controls;
    makeScenario("Waits");
    EXPECT_EQ(takeLog(), "start@0");
    engine().tryDrawFrame(0.25);
    engine().tryDrawFrame(0.25);
    controls.paused = true;
    for (int i = 0; i < 20; ++i) engine().tryDrawFrame(0.25);
    EXPECT_EQ(takeLog(), "") << "paused frames counted toward the wait";
    controls.paused = false;
    engine().tryDrawFrame(0.25);
    EXPECT_EQ(takeLog(), "");
    engine().tryDrawFrame(0.25);
    EXPECT_EQ(takeLog(), "second@4");
}

TEST_F(Coroutines, WrongUsesAreRefusedWithTheStandardExceptions) {
    struct Case {
        const char* what;
        const char* outcome;
    };
    const Case cases[] = {
        {"WaitForSeconds(-1)", "System.ArgumentOutOfRangeException"},
        {"WaitForSeconds(NaN)", "System.ArgumentOutOfRangeException"},
        {"WaitUntil(null)", "System.ArgumentNullException"},
        {"StartCoroutine(null)", "System.ArgumentNullException"},
        {"unattached", "System.InvalidOperationException: a component runs coroutines once it is attached"},
        {"destroyed", "System.ObjectDisposedException"},
        {"another's", "System.ArgumentException: the coroutine was started by another component"},
        {"off thread", "System.InvalidOperationException: pelko's API belongs to the game's main thread"},
    };
    for (const Case& c : cases) {
        const std::string outcome = toUtf8(probe<MonoString*(MonoString*)>("Probe", "Refusal")(nullptr, managed(c.what)));
        EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << c.what << ": " << outcome;
    }
}

}  // namespace
}  // namespace pelko::test
