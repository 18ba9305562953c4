#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gametests/SimulatedInput.h"
#include "gametests/TestableGame.h"

namespace pelko::gametests {

// How pelko was asked to run a game's tests:
//
//   pelko --test RESULTS_DIR [--filter TEXT] [--after NAME]
//
// The runner writes what happens to RESULTS_DIR/results.jsonl as it goes,
// one JSON object a line, so that whoever started it knows, after a crash,
// which test was running; screenshots go beside it.
struct GameTestOptions {
    std::string results_dir;
    // Only the tests whose names hold it.
    std::string filter;
    // Only the tests after this one: a run that resumes after a crash.
    std::string after;
    // Where session files named by a relative path are.
    std::string game_folder;
};

// The options of a test run, none when the arguments don't start with
// --test; throws on arguments after it that it doesn't know.
std::optional<GameTestOptions> gameTestOptions(int argc, char** argv);

// Runs a game's [GameTest] methods one after another, each in a fresh
// scene, with the frames stepped by the test at 1/60 s.
class GameTestRunner {
public:
    static constexpr double frame_seconds = 1.0 / 60.0;
    // The Rng seed of every test's scene (GameTest.RandomSeed).
    static constexpr int32_t random_seed = 1;

    GameTestRunner(TestableGame& game, GameTestOptions options);
    ~GameTestRunner();
    GameTestRunner(const GameTestRunner&) = delete;
    GameTestRunner& operator=(const GameTestRunner&) = delete;

    // Every test the options name; the process's exit status: 0 when all
    // passed.
    int run();

    // For the test functions of managed code, during a test.
    // "" or the failure the frame ended in, as "ERROR" would show it.
    std::string stepFrame();
    SimulatedInput& input() { return simulated_input; }
    // "" or why the scene couldn't be saved as NAME.png.
    std::string saveScreenshot(const std::string& name);
    // "" or why the session file couldn't be played; a relative path is
    // the game folder's.
    std::string startReplay(const std::string& file);
    bool replaying() { return game.replaying(); }

private:
    std::vector<std::string> listTests();
    // "" when the test passed, else why it failed.
    std::string runTest(const std::string& name);
    void write(const std::string& json_line);

    TestableGame& game;
    const GameTestOptions options;
    SimulatedInput simulated_input;
    std::FILE* results = nullptr;
};

// The runner the test functions act on while one runs, else null.
GameTestRunner* currentGameTestRunner();

// The test functions of Pelko.Testing.TestNative; registered with the rest
// of the game API, they refuse to act outside a test run.
void registerTestFunctions();

}  // namespace pelko::gametests
