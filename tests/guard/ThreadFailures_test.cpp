// Exceptions that escape the game's other threads (threads of its own,
// timers, thread pool work, finalizers): pelko goes on, the report goes to
// standard error and "ERROR", and the game pauses until "ERROR" is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

#include "guard/ThreadFailures.h"
#include "mono/mono.h"
#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace pelko {

namespace {

const test::RegisterEngineSetup setup({.fixtures = "ThreadFailureFixtures.dll", .vsync = false});

MonoClass* failures() { return test::fixtures().getClass("PelkoThreadFailures", "Failures"); }

void fail(const std::string& kind) {
    MonoString* name = mono_string_new(mono_domain_get(), kind.c_str());
    Mono::Method<void(MonoString*)>(failures(), "Fail")(nullptr, name);
}

long long healthyUpdates() {
    MonoClass* healthy = test::fixtures().getClass("PelkoThreadFailures", "Healthy");
    long long updates = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), healthy),
                                mono_class_get_field_from_name(healthy, "Updates"), &updates);
    return updates;
}

// Frames until "ERROR" shows, for at most 5 s; then one more, in which it
// takes its size.
bool framesUntilErrorShows() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!test::windowShown("ERROR")) {
        if (std::chrono::steady_clock::now() > end) return false;
        test::frames(1);
    }
    test::frames(1);
    return true;
}

// "ERROR" is up and the game paused; closing it lets the game go on.
void expectPausedThenGoingOn() {
    const long long paused = healthyUpdates();
    test::frames(3);
    EXPECT_EQ(healthyUpdates(), paused) << "the game pauses while \"ERROR\" is shown";
    test::click(test::closeButtonOf("ERROR"));
    test::frames(3);
    EXPECT_FALSE(test::windowShown("ERROR"));
    EXPECT_GE(healthyUpdates(), paused + 2) << "the game goes on";
}

class ThreadFailures : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test::ensureWindowOpen();
        game::GameObject& healthy = test::engine().createGameObject();
        ASSERT_TRUE(test::engine().tryCreateComponent(healthy, "PelkoThreadFailures.Healthy"));
    }
};

struct Case {
    const char* kind;
    const char* thread;  // pelko names the thread by its managed name
    const char* exception;
};

// The failure of `c` is reported, shown, and the game goes on.
void expectReported(const Case& c) {
    SCOPED_TRACE(c.kind);
    ASSERT_FALSE(test::windowShown("ERROR"));
    testing::internal::CaptureStderr();
    fail(c.kind);
    const bool shown = framesUntilErrorShows();
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(shown) << "no \"ERROR\"; standard error:\n" << report;
    // The runtime's description of it, then pelko's report.
    const size_t described = report.find(std::string("\nUnhandled Exception:\n") + c.exception + "\n");
    const size_t reported = report.find("Catched exception: unhandled exception on thread ");
    ASSERT_NE(described, std::string::npos) << report;
    ASSERT_NE(reported, std::string::npos) << report;
    EXPECT_LT(described, reported) << report;
    const std::string report_line = report.substr(reported, report.find('\n', reported) - reported);
    EXPECT_NE(report_line.find(c.thread), std::string::npos) << report_line;
    EXPECT_NE(report.find("    at src/guard/ThreadFailures.cpp:", reported), std::string::npos) << report;
    expectPausedThenGoingOn();
}

TEST_F(ThreadFailures, EachKindOfThreadIsReportedAndTheGameGoesOn) {
    const Case cases[] = {
        {"thread", "'failing worker'", "PelkoThreadFailures.ShortException: a game thread fails"},
        {"timer", "'Thread Pool Worker'", "PelkoThreadFailures.ShortException: a timer fails"},
        {"pool item", "'Thread Pool Worker'", "PelkoThreadFailures.ShortException: a pool item fails"},
    };
    for (const Case& c : cases) expectReported(c);
}

TEST_F(ThreadFailures, TwoFailuresAreShownOneAfterTheOther) {
    testing::internal::CaptureStderr();
    fail("two threads");
    ASSERT_TRUE(framesUntilErrorShows());
    test::click(test::closeButtonOf("ERROR"));
    const bool second = framesUntilErrorShows();
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(second) << "the second failure shows once the first is closed\n" << report;
    const size_t first_report = report.find("Catched exception: unhandled exception on thread ");
    ASSERT_NE(first_report, std::string::npos) << report;
    EXPECT_NE(report.find("'first'", first_report), std::string::npos) << report;
    const size_t second_report = report.find("Catched exception: unhandled exception on thread ", first_report + 1);
    ASSERT_NE(second_report, std::string::npos) << report;
    EXPECT_NE(report.find("'second'", second_report), std::string::npos) << report;
    expectPausedThenGoingOn();
}

TEST_F(ThreadFailures, AnUnobservedTaskExceptionGetsALogLine) {
    testing::internal::CaptureStderr();
    Mono::Method<void()>(failures(), "LeaveAFailedTask")(nullptr);
    test::frames(2);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("unobserved task exception: System.AggregateException: "), std::string::npos) << report;
    EXPECT_NE(report.find("PelkoThreadFailures.ShortException: a task fails"), std::string::npos) << report;
    EXPECT_FALSE(test::windowShown("ERROR")) << "a line, not a failure of the game";
}

int threadsOfTheProcess() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) count += task.exists() ? 1 : 0;
    return count;
}

TEST_F(ThreadFailures, ManyFailingThreadsAreReportedOnceAndParkedOnlyUpToALimit) {
    const uint64_t failed_before = threadFailures::failureCount();
    const int threads_before = threadsOfTheProcess();
    testing::internal::CaptureStderr();
    fail("many threads");
    // All of them fail before a frame raises the first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (threadFailures::failureCount() < failed_before + 200 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool shown = framesUntilErrorShows();
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_EQ(threadFailures::failureCount(), failed_before + 200);
    ASSERT_TRUE(shown);
    const size_t reported = report.find("Catched exception: unhandled exception on thread ");
    ASSERT_NE(reported, std::string::npos) << report.substr(report.size() > 4000 ? report.size() - 4000 : 0);
    const std::string line = report.substr(reported, report.find('\n', reported) - reported);
    EXPECT_NE(line.find("'many' (and 199 more like it)"), std::string::npos) << line;
    EXPECT_EQ(report.find("Catched exception", reported + 1), std::string::npos) << "reported more than once";
    EXPECT_LE(threadFailures::parkedThreads(), threadFailures::max_parked_threads);
    // The ones past the limit end rather than stay.
    for (int i = 0; i < 100 && threadsOfTheProcess() > threads_before + static_cast<int>(threadFailures::max_parked_threads); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(threadsOfTheProcess(), threads_before + static_cast<int>(threadFailures::max_parked_threads));
    expectPausedThenGoingOn();
}

// Last of all: the thread a failure ended stays parked, and this one is the
// runtime's only finalizer thread, so nothing is finalized after it.
TEST_F(ThreadFailures, AFinalizerIsReportedLikeTheOthers) {
    expectReported({"finalizer", "'Finalizer'", "PelkoThreadFailures.ShortException: a finalizer fails"});
}

}  // namespace

}  // namespace pelko
