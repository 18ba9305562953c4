// SpriteAnimator against a timeline of update passes, on pelko's turtle cut
// into 4 x 4 frames, in a real window where the image's size is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayEnvironment.h"

namespace pelko::test {
namespace {

class SpriteAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureWindowOpen();
        clearScene();
        // The log's marks, such as finished@4, number the passes from here, so clearScene with its
        // own passes has to come first.
        probe<void()>("Log", "Begin")(nullptr);
        makeScenario("Animated");
    }
    void TearDown() override { clearScene(); }

    // The frame's number, then its source rectangle as x, y, width and height, then "playing"
    // while a run is under way.
    static std::string shown() { return toUtf8(probe<MonoString*()>("Animated", "Shown")(nullptr)); }
    static void play(int first, int last, bool loop) {
        probe<void(int, int, Mono::Bool)>("Animated", "Play")(nullptr, first, last, Mono::Bool(loop));
    }
    // What is shown after each of `count` passes of a quarter second, with
    // the log of that pass.
    static std::vector<std::string> timeline(int count) {
        std::vector<std::string> steps;
        for (int i = 0; i < count; ++i) {
            pass(0.25);
            // Taking the log empties it, so each step holds only what its own pass wrote. A run's
            // end reads "5:128,128,128,128 finished@4": no longer playing, with the log entry
            // appended.
            const std::string log = takeLog();
            steps.push_back(shown() + (log.empty() ? "" : " " + log));
        }
        return steps;
    }
};

TEST_F(SpriteAnimatorTest, SetGridCutsTheImageLeftToRightThenTopToBottomAndShowsFrameZero) {
    EXPECT_EQ(probe<int()>("Animated", "FrameCount")(nullptr), 16);
    EXPECT_EQ(shown(), "0:0,0,128,128");
    // Frame n lies in column n % 4 and row n / 4, each 128 pixels wide and high. Frame 4 is the
    // first of the second row, at 0,128; frame 15 is in column 3 and row 3, at 384,384.
    for (const auto& [frame, source] : std::vector<std::pair<int, const char*>>{
             {1, "1:128,0,128,128"}, {3, "3:384,0,128,128"}, {4, "4:0,128,128,128"}, {15, "15:384,384,128,128"}}) {
        probe<void(int)>("Animated", "SetFrame")(nullptr, frame);
        EXPECT_EQ(shown(), source);
    }
}

TEST_F(SpriteAnimatorTest, ARunThatDoesntLoopShowsEachFrameForItsTimeThenFinishesOnItsLast) {
    // Both ends belong to the run, so it has four frames, each lasting one pass. Frame 5 appears
    // in the third pass and still gets its full time: the run finishes only in the fourth, and the
    // fifth shows that this is logged just once.
    play(2, 5, false);
    EXPECT_EQ(shown(), "2:256,0,128,128 playing") << "the first frame shows at once";
    const std::vector<std::string> expected = {
        "3:384,0,128,128 playing",
        "4:0,128,128,128 playing",
        "5:128,128,128,128 playing",
        "5:128,128,128,128 finished@4",
        "5:128,128,128,128",
    };
    EXPECT_EQ(timeline(5), expected);
}

TEST_F(SpriteAnimatorTest, ALoopStartsAgainFromItsFirstFrameUntilStopped) {
    // Frame 14 shows at once, so the first pass already moves on to 15 and the second wraps back
    // to 14.
    play(14, 15, true);
    const std::vector<std::string> expected = {
        "15:384,384,128,128 playing",
        "14:256,384,128,128 playing",
        "15:384,384,128,128 playing",
        "14:256,384,128,128 playing",
    };
    EXPECT_EQ(timeline(4), expected);
    // A long frame time shows as many frames as have passed.
    pass(0.5);
    // Two frame times from 14: on to 15, then around to 14 again.
    EXPECT_EQ(shown(), "14:256,384,128,128 playing");
}

TEST_F(SpriteAnimatorTest, ItWaitsWhileTheInspectorPausesTheGame) {
    play(0, 3, false);
    auto& controls = engine().main_window.inspector_controls;
    controls.paused = true;
    // Whole frames are drawn here instead of calling pass, since the pause belongs to the main
    // window's controls. The 2.5 s would be more than enough to finish the run of four frames if
    // time counted while paused.
    for (int i = 0; i < 10; ++i) engine().tryDrawFrame(0.25);
    controls.paused = false;
    EXPECT_EQ(shown(), "0:0,0,128,128 playing");
    engine().tryDrawFrame(0.25);
    // One frame further, not several: the paused time isn't made up for afterwards.
    EXPECT_EQ(shown(), "1:128,0,128,128 playing");
}

TEST_F(SpriteAnimatorTest, WrongUsesAreRefusedWithTheStandardExceptions) {
    struct Case {
        const char* what;
        const char* outcome;
    };
    // Each text names the misuse for the fixture to try and is matched with the start of the
    // outcome. Where a message is given, it is checked too: with 16 frames the last valid index is
    // 15, so 16 is the first one refused.
    const Case cases[] = {
        {"SetGrid(0, 8)", "System.ArgumentOutOfRangeException"},
        {"SetGrid(8, -1)", "System.ArgumentOutOfRangeException"},
        {"Play(-1, 2)", "System.ArgumentOutOfRangeException"},
        {"Play(3, 2)", "System.ArgumentOutOfRangeException"},
        {"Play(0, 16)", "System.ArgumentOutOfRangeException: the image has 16 frames"},
        {"Frame = 16", "System.ArgumentOutOfRangeException: the image has 16 frames"},
        {"FramesPerSecond = 0", "System.ArgumentOutOfRangeException"},
        {"FramesPerSecond = NaN", "System.ArgumentOutOfRangeException"},
        {"no renderer", "System.InvalidOperationException: a SpriteAnimator needs a SpriteRenderer"},
        {"no grid", "System.InvalidOperationException: SetGrid cuts the image into frames first"},
    };
    for (const Case& c : cases) {
        const std::string outcome =
            toUtf8(probe<MonoString*(MonoString*)>("Animated", "Refusal")(nullptr, managed(c.what)));
        EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << c.what << ": " << outcome;
    }
}

}  // namespace
}  // namespace pelko::test
