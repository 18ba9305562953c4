// The watchdog, with a short limit, against game code stuck one way each on
// the engine's thread: the stuck call ends with a ThreadAbortException,
// which is reported like any failure in a frame, and the game goes on once
// "ERROR" is closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mono/ManagedException.h"
#include "mono/mono.h"
#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace pelko {

namespace {

// Before the Engine is built, which reads it.
const bool short_limit = setenv("PELKO_WATCHDOG_SECONDS", "0.3", 1) == 0;

const test::RegisterEngineSetup setup({.fixtures = "WatchdogFixtures.dll", .vsync = false});

const std::string interrupting = "the game's code on the main thread has not returned for 0.3 s: interrupting it\n";
const std::string aborted = "System.Threading.ThreadAbortException: Thread was being aborted.";

long long healthyUpdates() {
    MonoClass* healthy = test::fixtures().getClass("PelkoWatchdog", "Healthy");
    MonoClassField* field = mono_class_get_field_from_name(healthy, "Updates");
    long long updates = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), healthy), field, &updates);
    return updates;
}

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

class Watchdog : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(short_limit);
        test::ensureWindowOpen();
        game::GameObject& healthy = test::engine().createGameObject();
        ASSERT_TRUE(test::engine().tryCreateComponent(healthy, "PelkoWatchdog.Healthy"));
    }

    // The game goes on: "ERROR" closes, the healthy object is updated again
    // and nothing more fails.
    static void expectTheGameGoesOn() {
        ASSERT_TRUE(test::windowShown("ERROR")) << "the failure is shown";
        // A window takes its size in the frame after its first.
        test::frames(1);
        test::click(test::closeButtonOf("ERROR"));
        testing::internal::CaptureStderr();
        const long long before = healthyUpdates();
        test::frames(5);
        const std::string after = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(test::windowShown("ERROR")) << after;
        EXPECT_GE(healthyUpdates(), before + 4) << "the game goes on";
        EXPECT_EQ(after, "") << "nothing fails any more";
    }
};

TEST_F(Watchdog, InterruptsEachKindOfStuckCodeInTheUpdatePass) {
    struct Case {
        const char* component;
        const char* stuck_in;  // the managed frame named by the stack
        bool watchdog;         // false: the code aborts itself
    };
    const Case cases[] = {
        {"LoopsInUpdate", "PelkoWatchdog.LoopsInUpdate.Update", true},
        {"SleepsInUpdate", "System.Threading.Thread.Sleep", true},
        {"LoopsInStart", "PelkoWatchdog.LoopsInStart.Start", true},
        {"LoopsInOnDestroy", "PelkoWatchdog.LoopsInOnDestroy.OnDestroy", true},
        {"AbortsItself", "PelkoWatchdog.AbortsItself.Update", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        game::GameObject& object = test::engine().createGameObject();
        ASSERT_TRUE(test::engine().tryCreateComponent(object, std::string("PelkoWatchdog.") + c.component));
        testing::internal::CaptureStderr();
        test::frames(2);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(report, interrupting), c.watchdog ? 1 : 0) << report;
        EXPECT_NE(report.find(aborted), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("  at ") + c.stuck_in), std::string::npos) << report;
        EXPECT_NE(report.find("Catched exception: Some C# exception occured"), std::string::npos) << report;
        expectTheGameGoesOn();
    }
}

TEST_F(Watchdog, InterruptsAnExceptionWhoseDescriptionNeverComes) {
    game::GameObject& object = test::engine().createGameObject();
    ASSERT_TRUE(test::engine().tryCreateComponent(object, "PelkoWatchdog.ThrowsEndlessDescription"));
    testing::internal::CaptureStderr();
    test::frames(2);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(report, interrupting), 1) << report;
    // Its type is all that can be said of it.
    EXPECT_NE(report.find("Unhandled Exception:\nPelkoWatchdog.EndlessDescription\n"), std::string::npos) << report;
    expectTheGameGoesOn();
}

TEST_F(Watchdog, InterruptsAttachingAComponentWhoseOnAttachedIsStuck) {
    game::GameObject& object = test::engine().createGameObject();
    testing::internal::CaptureStderr();
    try {
        test::engine().tryCreateComponent(object, "PelkoWatchdog.LoopsInOnAttached");
        ADD_FAILURE() << "attaching came back without a failure";
    } catch (const Mono::ManagedException_& failure) {
        EXPECT_NE(failure.description.find(aborted), std::string::npos) << failure.description;
        EXPECT_NE(failure.description.find("  at PelkoWatchdog.LoopsInOnAttached.OnAttached"), std::string::npos)
            << failure.description;
    }
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(report, interrupting), 1) << report;
    // The abort was reset: the engine's thread makes managed calls again.
    game::GameObject& next = test::engine().createGameObject();
    EXPECT_TRUE(test::engine().tryCreateComponent(next, "PelkoWatchdog.Healthy"));
}

TEST_F(Watchdog, WritesTheStackOfCodeItCantInterruptOnceThenTheAbortComes) {
    game::GameObject& object = test::engine().createGameObject();
    ASSERT_TRUE(test::engine().tryCreateComponent(object, "PelkoWatchdog.LoopsInFinally"));
    testing::internal::CaptureStderr();
    test::frames(2);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(report, interrupting), 1) << report;
    const size_t cant = report.find("the game's code on the main thread can't be interrupted; where it is:\n");
    ASSERT_NE(cant, std::string::npos) << report;
    EXPECT_EQ(count(report, "can't be interrupted"), 1) << report;
    const size_t stack = report.find("  at PelkoWatchdog.LoopsInFinally.Update", cant);
    EXPECT_NE(stack, std::string::npos) << "the stuck thread's stack follows\n" << report;
    // Out of the finally block, the abort that waited ends the update.
    EXPECT_NE(report.find(aborted, cant), std::string::npos) << report;
    expectTheGameGoesOn();
}

}  // namespace

}  // namespace pelko
