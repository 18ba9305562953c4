/*
 * Runs a game's managed tests by name and logs each step as a line of JSON. run() gets the names
 * from managed code, narrows them by the options, and writes a start and an end line around each
 * runTest(). While a test runs, the functions it calls reach this runner through
 * currentGameTestRunner() to step frames, save screenshots or start replays. Those methods turn
 * exceptions into strings, with an empty one for success, so that no C++ exception passes into
 * managed code.
 */
#include "gametests/GameTestRunner.h"

#include <mono/metadata/object.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>

#include "common/UsefulException.h"
#include "common/describeFailure.h"
#include "common/pelko_format.h"
#include "common/time.h"
#include "guard/Watchdog.h"
#include "mono/Assembly.h"
#include "mono/ManagedException.h"
#include "mono/mono.h"
#include "mono/toUtf8.h"
#include "gametests/jsonString.h"

namespace pelko::gametests {

namespace {

GameTestRunner* current_runner = nullptr;

// The static method `name` of the API's Pelko.Testing.TestRunner.
template <typename Signature>
::Mono::Method<Signature> testRunnerMethod(const ::Mono::Assembly* api, const char* name) {
    MonoClass* runner = api == nullptr ? nullptr : mono_class_from_name(api->image, "Pelko.Testing", "TestRunner");
    if (runner == nullptr) PELKO_THROW(UsefulException_, "the game's Pelko.dll has no test runner");
    return {runner, name};
}

// Blank lines are dropped, so a trailing line break or an empty reply yields no nameless test.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::optional<GameTestOptions> gameTestOptions(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--test") != 0) return std::nullopt;
    if (argc < 3) PELKO_THROW(UsefulException_, "--test needs the folder for the results");
    // game_folder can't be given as an argument. startReplay() puts it before relative paths, so
    // it has to be filled in before the options go to the runner, which keeps them const.
    GameTestOptions options{argv[2], "", "", ""};
    // After the folder, arguments come in pairs of name and value, hence the step of two. Of an
    // option given twice, the last value counts.
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) PELKO_THROW(UsefulException_, _pelko_format("'%s' needs a value", 1, argv[i]));
        if (std::strcmp(argv[i], "--filter") == 0) options.filter = argv[i + 1];
        else if (std::strcmp(argv[i], "--after") == 0) options.after = argv[i + 1];
        else PELKO_THROW(UsefulException_, _pelko_format("unknown argument '%s'", 1, argv[i]));
    }
    return options;
}

GameTestRunner::GameTestRunner(TestableGame& game, GameTestOptions options)
    : game(game), options(std::move(options)), simulated_input(game.input()) {
    // The parameter of the same name has been moved from by now, so the member is read through
    // this.
    const std::string path = this->options.results_dir + "/results.jsonl";
    // A resumed run appends, to keep the lines of the run before it; a new one starts the file
    // afresh.
    results = std::fopen(path.c_str(), this->options.after.empty() ? "w" : "a");
    if (results == nullptr)
        PELKO_THROW(UsefulException_, _pelko_format("can't write '%s': %s", 2, path.c_str(), std::strerror(errno)));
    // Set last: when opening the file throws, the destructor doesn't run, and the pointer would be
    // left on a dead object.
    current_runner = this;
}

GameTestRunner::~GameTestRunner() {
    current_runner = nullptr;
    std::fclose(results);
}

GameTestRunner* currentGameTestRunner() { return current_runner; }

int GameTestRunner::run() {
    const std::vector<std::string> all = listTests();
    std::vector<std::string> chosen;
    // With tests a, b, c and --after b, only c is left. The name is compared before the filter
    // applies, so it needn't match the filter; a name not in the list leaves nothing to run.
    bool past_after = options.after.empty();
    for (const std::string& name : all) {
        if (!past_after) {
            past_after = name == options.after;
            continue;
        }
        // An empty filter is found in every name, so it chooses them all.
        if (name.find(options.filter) != std::string::npos) chosen.push_back(name);
    }
    if (options.after.empty()) {
        std::string names = "[";
        // The string holds just the bracket before the first name, so the comma comes from the
        // second name on.
        for (const std::string& name : chosen) names += (names.size() > 1 ? "," : "") + jsonString(name);
        write("{\"tests\":" + names + "]}");
    }
    bool all_passed = true;
    for (const std::string& name : chosen) {
        write("{\"start\":" + jsonString(name) + "}");
        const int64_t start = getMonotonicTimeNsec();
        const std::string failure = runTest(name);
        const double ms = static_cast<double>(getMonotonicTimeNsec() - start) / 1e6;
        all_passed = all_passed && failure.empty();
        write("{\"end\":" + jsonString(name) + ",\"passed\":" + (failure.empty() ? "true" : "false") +
              ",\"ms\":" + std::to_string(ms) + ",\"failure\":" + jsonString(failure) + "}");
    }
    write("{\"done\":true}");
    return all_passed ? 0 : 1;
}

// Nothing is caught here: a scene that can't start ends the whole run, while in runTest() it fails
// a single test.
std::vector<std::string> GameTestRunner::listTests() {
    game.startFreshScene(random_seed);
    const auto list = testRunnerMethod<MonoString*()>(game.apiAssembly(), "ListTests");
    return splitLines(::Mono::toUtf8(list(nullptr)));
}

std::string GameTestRunner::runTest(const std::string& name) {
    // Before the new scene, so that releases still waiting and pads from the test before don't
    // reach this one.
    simulated_input.forget();
    try {
        game.startFreshScene(random_seed);
    } catch (...) {
        return "the scene couldn't start: " + describeCurrentFailure() + ::Mono::describeCurrentManagedException();
    }
    const auto run = testRunnerMethod<MonoString*(MonoString*)>(game.apiAssembly(), "Run");
    MonoString* managed_name =
        mono_string_new_len(mono_domain_get(), name.data(), static_cast<uint32_t>(name.size()));
    try {
        // Watches the managed call alone, not the start of the scene, and ends with this block
        // even when the test throws.
        const Watchdog::Watch watch(game.watchdog());
        return ::Mono::toUtf8(run(nullptr, managed_name));
    } catch (...) {
        return describeCurrentFailure() + ::Mono::describeCurrentManagedException();
    }
}

std::string GameTestRunner::stepFrame() {
    try {
        game.stepFrame(frame_seconds);
        simulated_input.frameDone();
        return "";
    } catch (...) {
        // A frame that fails still ends its one-frame presses, so a test that carries on doesn't
        // find them held.
        simulated_input.frameDone();
        return describeCurrentFailure() + ::Mono::describeCurrentManagedException();
    }
}

std::string GameTestRunner::saveScreenshot(const std::string& name) {
    try {
        game.saveScreenshot(options.results_dir + "/" + name + ".png");
        return "";
    } catch (...) {
        return describeCurrentFailure();
    }
}

std::string GameTestRunner::startReplay(const std::string& file) {
    try {
        // A path from the root is used as it is; "runs/a" becomes the game folder followed by
        // "/runs/a".
        game.replaySession(file.starts_with('/') ? file : options.game_folder + "/" + file);
        return "";
    } catch (...) {
        return describeCurrentFailure();
    }
}

// Adds the line break itself, so json_line must hold none, or one object would spread over two
// lines.
void GameTestRunner::write(const std::string& json_line) {
    std::fputs(json_line.c_str(), results);
    std::fputc('\n', results);
    // Each line on disk before the next step: a crash must leave what ran.
    std::fflush(results);
}

}  // namespace pelko::gametests
