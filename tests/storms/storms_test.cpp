// Failure storms: the same failure, setting or resize thousands of times in
// a row through pelko's real window, input and runtime. A Dear ImGui
// assertion aborts the process (pelko keeps them on in every build), so
// surviving a storm is part of passing it; after each storm the process must
// hold no more native memory, managed memory or GC handles than before it,
// within a small slack for buffers that settle at their high-water mark.
// Each storm prints one line as it ends, so a log shows the run's progress.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Footprint.h"
#include "StormEnvironment.h"
#include "scene/drawTutel.h"
#include "support/TestMenu.h"
#include "support/UiInput.h"

namespace {

using pelko::test::engine;
using pelko::test::frames;
using pelko::storms::Footprint;

// Growth allowed across a storm. Every figure is taken after a warm-up round
// of the same storm, so buffers that grow once have grown already.
constexpr int64_t native_heap_slack = 256 * 1024;
constexpr int64_t managed_heap_slack = 512 * 1024;
constexpr int64_t gc_handle_slack = 0;
constexpr int64_t resident_slack = 16 * 1024 * 1024;

size_t occurrences(std::string_view text, std::string_view what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

class Storm : public ::testing::Test {
protected:
    void SetUp() override {
        started = std::chrono::steady_clock::now();
        pelko::test::ensureWindowOpen();
        frames(2);
        ASSERT_FALSE(pelko::test::windowShown("ERROR")) << "an earlier storm left the error window open";
    }

    void TearDown() override {
        pelko::storms::setThrowing(false);
        if (pelko::test::windowShown("ERROR")) closeErrorWindow();
    }

    static void closeErrorWindow() {
        pelko::test::click(pelko::test::closeButtonOf("ERROR"));
        frames(1);
    }

    // The footprint now against `before`, taken before `storm` ran what
    // `counts` says; one line with both goes out at once.
    void expectNoGrowth(const Footprint& before, const char* storm, const std::string& counts) {
        const Footprint after = pelko::storms::measureFootprint();
        const bool resident_compared = pelko::storms::residentSetIsMeaningful();
        const std::string resident =
            resident_compared
                ? growth("resident", (after.resident - before.resident) / 1024, resident_slack / 1024, "kB")
                : "resident not compared (freed memory is held in quarantine)";
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s (%.1f s): %s; %s, %s, %s, %s\n", storm, seconds, counts.c_str(),
                    growth("native heap", after.native_heap - before.native_heap, native_heap_slack, "B").c_str(),
                    growth("managed heap", after.managed_heap - before.managed_heap, managed_heap_slack, "B").c_str(),
                    growth("GC handles", after.gc_handles - before.gc_handles, gc_handle_slack, "").c_str(),
                    resident.c_str());
        std::fflush(stdout);
        EXPECT_LE(after.native_heap - before.native_heap, native_heap_slack) << storm;
        EXPECT_LE(after.managed_heap - before.managed_heap, managed_heap_slack) << storm;
        EXPECT_LE(after.gc_handles - before.gc_handles, gc_handle_slack) << storm;
        if (resident_compared) {
            EXPECT_LE(after.resident - before.resident, resident_slack) << storm;
        }
    }

    // "native heap +1024 B (at most +262144)"
    static std::string growth(const char* what, int64_t grown, int64_t allowed, const char* unit) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %+lld%s%s (at most %+lld)", what, static_cast<long long>(grown),
                      *unit != '\0' ? " " : "", unit, static_cast<long long>(allowed));
        return text;
    }

    std::chrono::steady_clock::time_point started;
};

TEST_F(Storm, EachTestItemChosenAThousandTimesInARow) {
    constexpr int choices = 1000;
    const std::vector<pelko::test::TestMenuReport>& items = pelko::test::testMenuReports();

    const auto storm = [&](int times) {
        for (const pelko::test::TestMenuReport& item : items) {
            testing::internal::CaptureStderr();
            for (int i = 0; i < times; ++i) {
                pelko::test::chooseTestMenuItem(item.row);
                if (testing::Test::HasFatalFailure()) break;
            }
            const std::string reports = testing::internal::GetCapturedStderr();
            EXPECT_EQ(occurrences(reports, "Catched "), static_cast<size_t>(times)) << "row " << item.row;
            EXPECT_EQ(occurrences(reports, item.starts), static_cast<size_t>(times)) << "row " << item.row;
        }
    };

    storm(5);
    closeErrorWindow();
    const Footprint before = pelko::storms::measureFootprint();

    storm(choices);
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long long paused_at = pelko::storms::exampleFrames();
    frames(5);
    EXPECT_TRUE(pelko::test::windowShown("ERROR"));
    EXPECT_EQ(pelko::storms::exampleFrames(), paused_at) << "the game ran while the error was shown";

    closeErrorWindow();
    frames(2);
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    EXPECT_EQ(pelko::storms::exampleFrames(), paused_at + 3) << "the game did not resume";
    expectNoGrowth(before, "test menu storm",
                   std::to_string(choices * std::size(items)) + " failures, " + std::to_string(choices) +
                       " of each item");
}

TEST_F(Storm, AManagedUpdateFailingEveryFrameWithTheErrorClosedEachTime) {
    constexpr int cycles = 1000;
    // One cycle: the update fails, "ERROR" is shown, the user closes it,
    // and the next frame updates (and fails) again.
    const auto storm = [](int times) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < times; ++i) {
            frames(1);  // fails
            frames(1);  // shows "ERROR"
            ASSERT_TRUE(pelko::test::windowShown("ERROR")) << "cycle " << i;
            pelko::test::click(pelko::test::closeButtonOf("ERROR"));
        }
        const std::string reports = testing::internal::GetCapturedStderr();
        EXPECT_EQ(occurrences(reports, "Catched exception: Some C# exception occured\n"), static_cast<size_t>(times));
        EXPECT_EQ(occurrences(reports, "System.InvalidOperationException: storm update "), static_cast<size_t>(times));
    };

    pelko::storms::setThrowing(true);
    storm(10);
    pelko::storms::setThrowing(false);
    const Footprint before = pelko::storms::measureFootprint();

    const long long failed = pelko::storms::failedUpdates();
    const unsigned long long game_frames = pelko::storms::exampleFrames();
    pelko::storms::setThrowing(true);
    storm(cycles);
    pelko::storms::setThrowing(false);
    ASSERT_FALSE(HasFatalFailure());
    // Every cycle updated once: the frame that failed. The example object
    // comes first in the pool, so it was updated in each of those frames.
    EXPECT_EQ(pelko::storms::failedUpdates() - failed, cycles);
    EXPECT_EQ(pelko::storms::exampleFrames() - game_frames, static_cast<unsigned long long>(cycles));

    frames(3);
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    EXPECT_EQ(pelko::storms::exampleFrames() - game_frames, static_cast<unsigned long long>(cycles) + 3);
    expectNoGrowth(before, "failing update storm",
                   std::to_string(cycles) + " failed updates, \"ERROR\" closed after each");
}

// Types `value` into the fps_max field of "Debug Options" and confirms it.
void typeFpsMax(const std::string& value) {
    pelko::test::click(pelko::test::widgetRow("Debug Options", 1, 0.2f));
    SDL_Window* window = engine().main_window.sdl_window;
    pelko::test::key(window, SDLK_a, SDL_SCANCODE_A, true, KMOD_LCTRL);
    pelko::test::key(window, SDLK_a, SDL_SCANCODE_A, false);
    frames(2);
    pelko::test::text(window, value);
    frames(1);
    pelko::test::key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    pelko::test::key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    frames(1);
}

TEST_F(Storm, FpsMaxAtItsEdgesRunsTheLoop) {
    struct Case {
        const char* typed;
        int32_t fps_max;
        int frames;
    };
    // One frame a second is slow to watch; a few show it runs.
    const Case cases[] = {
        {"0", 0, 300}, {"-1", -1, 300}, {"1", 1, 3}, {"2147483647", INT_MAX, 300}, {"-2147483648", INT_MIN, 300},
    };
    const auto runLoop = [](int count) {
        int seen = 0;
        engine().frame_callback = std::make_shared<std::function<void(double)>>([&seen, count](double) {
            drawTutel(engine());
            pelko::test::frames_counted.fetch_add(1);
            if (++seen == count) {
                pelko::test::pushQuit();
            }
        });
        // A frame that fails never reaches the callback; this ends such a run.
        const pelko::test::QuitWhenStalled guard(20000);
        engine().startLoop();
        engine().frame_callback =
            std::make_shared<std::function<void(double)>>([](double) { drawTutel(engine()); });
        return seen;
    };

    runLoop(30);
    pelko::test::ensureWindowOpen();
    frames(2);
    const Footprint before = pelko::storms::measureFootprint();
    int looped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        pelko::test::ensureWindowOpen();
        frames(2);
        typeFpsMax(c.typed);
        ASSERT_EQ(engine().main_window.fps_max, c.fps_max);
        const int seen = runLoop(c.frames);
        looped += seen;
        EXPECT_EQ(seen, c.frames) << "the loop ended early (a failed frame shows the error window)";
    }
    pelko::test::ensureWindowOpen();
    frames(2);
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    engine().main_window.fps_max = 60;
    expectNoGrowth(before, "fps_max storm",
                   std::to_string(std::size(cases)) + " values typed, " + std::to_string(looped) +
                       " frames of the loop");
}

TEST_F(Storm, TheWindowResizedAThousandTimes) {
    constexpr int resizes = 1000;
    SDL_Window* window = engine().main_window.sdl_window;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> side(1, 2560);
    // The extremes first: a single pixel, and one side far longer than the other.
    const int edges[][2] = {{1, 1}, {1, 2000}, {2000, 1}, {2, 2}, {4096, 64}, {64, 4096}};

    const auto storm = [&](int times) {
        for (int i = 0; i < times; ++i) {
            const bool edge = i < static_cast<int>(std::size(edges));
            const int width = edge ? edges[i][0] : side(random);
            const int height = edge ? edges[i][1] : side(random);
            SDL_SetWindowSize(window, width, height);
            frames(1);
        }
        SDL_SetWindowSize(window, 1280, 720);
        frames(3);
    };

    storm(20);
    const Footprint before = pelko::storms::measureFootprint();
    storm(resizes);

    // The UI follows the window: the background window covers it all.
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_EQ(io.DisplaySize.x, 1280.0f);
    EXPECT_EQ(io.DisplaySize.y, 720.0f);
    const ImGuiWindow* background = pelko::test::findWindow("bg_window");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Size.x, 1280.0f);
    EXPECT_EQ(background->Size.y, 720.0f);
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    expectNoGrowth(before, "resize storm", std::to_string(resizes) + " resizes");
}

}  // namespace
