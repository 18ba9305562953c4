// await on the game's thread: continuations come back to it in the next
// update pass, in the order they were posted, from any thread; Time.Delay
// counts game time; a failure after an await is reported as one from
// Update is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "GameplayEnvironment.h"
#include "common/UsefulException.h"

namespace pelko::test {
namespace {

class Awaiting : public ::testing::Test {
protected:
    void SetUp() override {
        clearScene();
        probe<void()>("Log", "Begin")(nullptr);
    }
    void TearDown() override { clearScene(); }
};

TEST_F(Awaiting, ContinuationsComeBackToTheGamesThreadWhereTheApiWorks) {
    makeScenario("Awaiting");
    EXPECT_EQ(takeLog(), "begin@0");
    pass();
    EXPECT_EQ(takeLog(), "yielded:Pelko.GameThreadContext@1");
    pass();
    EXPECT_EQ(takeLog(), "");
    pass();
    EXPECT_EQ(takeLog(), "delayed:0@3") << "Time.Delay(0.5) is two passes of a quarter";
    // Task.Delay's timer completes on a thread of its own; the rest of the
    // method comes back to the game's thread, which may set a position.
    std::string log;
    for (int i = 0; i < 100 && log.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_NO_THROW(pass());
        log = takeLog();
    }
    EXPECT_EQ(log.rfind("wall clock:7@", 0), 0u) << log;
}

TEST_F(Awaiting, ContinuationsRunInTheOrderTheyWerePostedAndThoseTheyPostWaitAPass) {
    makeScenario("AwaitOrder");
    EXPECT_EQ(takeLog(), "");
    pass();
    EXPECT_EQ(takeLog(), "c0@1 c1@1 c2@1");
    pass();
    EXPECT_EQ(takeLog(), "d0@2 d1@2 d2@2");
}

TEST_F(Awaiting, WorkPostedFromOtherThreadsRunsOnTheGamesThreadInTheOrderPosted) {
    makeScenario("FromThreads");
    pass();
    EXPECT_EQ(takeLog(), "posted0:0@1 posted1:0@1 posted2:0@1 posted3:0@1");
}

TEST_F(Awaiting, AnExceptionThatLeavesAnAsyncVoidMethodIsTheFramesFailure) {
    makeScenario("AsyncVoidThrows");
    ::testing::internal::CaptureStderr();
    const auto failure = failureOf([] { pass(); });
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Some C# exception occured");
    EXPECT_NE(printed.find("System.InvalidOperationException: boom after await"), std::string::npos) << printed;
    EXPECT_NE(printed.find("PelkoGameplayTests.AsyncVoidThrows"), std::string::npos) << printed;
    EXPECT_NO_THROW(pass());
}

TEST_F(Awaiting, TimeDelayCompletesAfterThatMuchGameTimeAndWaitsWhilePaused) {
    makeScenario("Delays");
    EXPECT_EQ(takeLog(), "zero:True") << "a delay of 0 is done already";
    pass();
    EXPECT_EQ(takeLog(), "quarter@1");
    ensureWindowOpen();
    auto& controls = engine().main_window.inspector_controls;
    controls.paused = true;
    for (int i = 0; i < 10; ++i) engine().tryDrawFrame(0.25);
    controls.paused = false;
    EXPECT_EQ(takeLog(), "");
    pass();
    EXPECT_EQ(takeLog(), "half@2");
    pass();
    pass();
    EXPECT_EQ(takeLog(), "one@4");
}

TEST_F(Awaiting, WrongDelaysAreRefused) {
    for (const char* what : {"Delay(-0.5)", "Delay(inf)"}) {
        const std::string outcome = toUtf8(probe<MonoString*(MonoString*)>("Probe", "Refusal")(nullptr, managed(what)));
        EXPECT_EQ(outcome.rfind("System.ArgumentOutOfRangeException", 0), 0u) << what << ": " << outcome;
    }
}

}  // namespace
}  // namespace pelko::test
