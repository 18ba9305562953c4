#include <gtest/gtest.h>
#include <mono/metadata/object.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "mono/mono.h"
#include "mono/toUtf8.h"
#include "resources/resources.h"
#include "support/GcHandleCounter.h"
#include "support/UiInput.h"

namespace pelko::test {
namespace {

namespace fs = std::filesystem;

// The test's own run directory: the runtime of the build's and a Pelko.dll
// that the tests swap as a build would, by rename.
fs::path build_run_dir;
fs::path run_dir;
std::unique_ptr<Engine> the_engine;

Engine& engine() { return *the_engine; }

void installGame(const std::string& variant) {
    const fs::path built = build_run_dir / variant / "Pelko.dll";
    fs::copy_file(built, run_dir / ".Pelko.dll.new", fs::copy_options::overwrite_existing);
    fs::rename(run_dir / ".Pelko.dll.new", run_dir / "Pelko.dll");
}

void frames(int count) {
    for (int i = 0; i < count; ++i) {
        bool running = true;
        engine().main_window.pollEvents(&running);
        engine().tryDrawFrame(1.0 / 60.0);
    }
}

// The component at `index` of the game object made `nth` since the game
// started, oldest first.
MonoObject* component(int nth, int index) {
    std::vector<std::pair<uint64_t, uint32_t>> live;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at)
        live.emplace_back(at->id, at.getIndex());
    std::sort(live.begin(), live.end());
    if (static_cast<size_t>(nth) >= live.size()) return nullptr;
    const Mono::Method<MonoObject*(MonoObject*, int)> component_at(
        engine().engine_assembly->getClass("Pelko", "Inspection"), "ComponentAt");
    return component_at(nullptr, engine().game_object_pool.get(live[nth].second).getManagedObject(), index);
}

template <typename T>
T field(MonoObject* object, const char* name) {
    MonoClassField* found = mono_class_get_field_from_name(mono_object_get_class(object), name);
    EXPECT_NE(found, nullptr) << name;
    T value{};
    if (found != nullptr) mono_field_get_value(object, found, &value);
    return value;
}

struct Vector2 {
    float x, y;
};

std::string lastStdout;

// How many of the process's threads bear one of `names`: the system's name
// of a thread, which the runtime gives it from a managed thread's Name.
int threadsNamed(std::initializer_list<std::string> names) {
    int count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        for (const std::string& wanted : names) count += name == wanted ? 1 : 0;
    }
    return count;
}

// Closes "ERROR" as a user does, through its close button.
void closeErrorWindow() {
    SDL_Window* const window = engine().main_window.sdl_window;
    const ImVec2 button = pelko::test::closeButtonOf("ERROR");
    pelko::test::moveMouse(window, button);
    frames(1);
    pelko::test::mouseButton(window, button, true);
    frames(1);
    pelko::test::mouseButton(window, button, false);
    frames(2);
}

class Reload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        build_run_dir = fs::current_path();
        char name[] = "/tmp/pelko-reload-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        run_dir = name;
        fs::create_directory_symlink(build_run_dir / "mono-libs", run_dir / "mono-libs");
        installGame("reload/v1");
        fs::current_path(run_dir);
        // Before the Engine is built, which reads it: stuck old code is
        // interrupted within a second.
        setenv("PELKO_WATCHDOG_SECONDS", "1", 1);
        resources::init();
        the_engine = std::make_unique<Engine>();
        installGcHandleCounter();
        engine().init();
        std::string entry;
        ASSERT_TRUE(engine().game_reload.startGame(true, entry));
        EXPECT_EQ(entry, "ReloadGame.Entry");
        engine().openMainWindow("pelko");
    }

    static void TearDownTestSuite() {
        the_engine->closeMainWindow();
        fs::current_path(build_run_dir);
        fs::remove_all(run_dir);
    }
};

TEST_F(Reload, NewCodeRunsWithThePlainPublicFieldsOfTheOld) {
    frames(3);
    MonoObject* entry = component(0, 0);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(field<int>(entry, "Counter"), 3);
    const SDL_Texture* turtle =
        engine().textures.getOrCreate("tutel.png", engine().main_window.sdl_renderer).texture.get();
    const uint64_t next_id = engine().next_object_id;

    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    engine().game_reload.reload();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Every game object's components ended, then the new game started.
    EXPECT_NE(out.find("version 1 entry destroyed at 3\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("version 1 follower destroyed\nversion 1 follower destroyed\n") <
                  out.find("version 2 attached"),
              true)
        << out;
    EXPECT_NE(out.find("reloaded game in "), std::string::npos) << out;

    // The entry is on a new first game object, and ids go on.
    ASSERT_EQ(engine().game_object_pool.begin().getIndex(), 0u);
    EXPECT_EQ(engine().game_object_pool.begin()->id, next_id);
    EXPECT_EQ(engine().next_object_id, next_id + 2);

    entry = component(0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(field<int>(entry, "Counter"), 3);
    EXPECT_EQ(field<int>(entry, "Label"), 7) << "a field of another type keeps its initial value";
    EXPECT_EQ(Mono::toUtf8(field<MonoString*>(entry, "Text")), "tab\there\nand a new line, \\ and \u00fc");
    EXPECT_EQ(field<MonoString*>(entry, "Missing"), nullptr);
    EXPECT_EQ(field<double>(entry, "Ratio"), 0.1 + 0.2);
    const Vector2 place = field<Vector2>(entry, "Place");
    EXPECT_EQ(place.x, 3.25f);
    EXPECT_EQ(place.y, -0.001f);
    EXPECT_EQ(field<int>(entry, "Mood"), 2);
    EXPECT_EQ(field<Mono::Bool>(entry, "Flag").value & 0xff, 1);
    EXPECT_EQ(field<long long>(entry, "Big"), INT64_MIN);
    EXPECT_EQ(field<int>(entry, "Fixed"), 2) << "a read-only field is the new code's";
    EXPECT_EQ(field<float>(entry, "Fresh"), 4.5f) << "a new field keeps its initial value";
    // A reference starts afresh: the new code's list.
    MonoObject* items = field<MonoObject*>(entry, "Items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(field<int>(items, "_size"), 1);

    // Components match by type and order among their kind.
    ASSERT_NE(component(1, 1), nullptr);
    EXPECT_EQ(field<int>(component(1, 0), "Steps"), 3);
    EXPECT_EQ(field<int>(component(1, 1), "Steps"), 103);

    frames(1);
    EXPECT_EQ(field<int>(component(0, 0), "Counter"), 1003) << "the new code updates";
    EXPECT_EQ(engine().textures.getOrCreate("tutel.png", engine().main_window.sdl_renderer).texture.get(), turtle)
        << "the cached texture of an unchanged asset stays";
}

TEST_F(Reload, AFailedReloadShowsInErrorAndStopsTheGameUntilAGoodBuild) {
    frames(1);
    const int counter = field<int>(component(0, 0), "Counter");

    const struct {
        const char* variant;
        const char* failure;
    } failing[] = {
        {"reload/brokenentry", "the entry broke on purpose"},
        {"e2e/update_returns_int", "can't get method 'InvokeUpdate' from class 'GameObject'"},
    };
    for (const auto& build : failing) {
        SCOPED_TRACE(build.variant);
        installGame(build.variant);
        engine().main_window.reload_requested = true;
        ::testing::internal::CaptureStderr();
        frames(3);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(build.failure), std::string::npos) << err;
        EXPECT_TRUE(engine().game_reload.stopped());
    }

    installGame("reload/v2");
    engine().main_window.reload_requested = true;
    frames(1);
    EXPECT_FALSE(engine().game_reload.stopped());
    // The state saved before the failures goes on, and the frame of the
    // reload updates the new game once.
    EXPECT_EQ(field<int>(component(0, 0), "Counter"), counter + 1000);
    frames(1);
    EXPECT_EQ(field<int>(component(0, 0), "Counter"), counter + 2000);
}

TEST_F(Reload, OldCodeWhoseOnDestroyIsStuckOrAbortsEndsUnderTheWatchdogAndTheNewCodeRuns) {
    installGame("reload/stuckdestroy");
    ::testing::internal::CaptureStdout();
    engine().game_reload.reload();
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(engine().game_reload.stopped());

    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine().game_reload.reload();
    frames(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("the game's code on the main thread has not returned for 1 s: interrupting it"),
              std::string::npos)
        << err;
    // The stuck one and the one that aborted itself, each reported.
    const std::string failed = "a game object's OnDestroy failed in the reload:\n";
    const size_t first = err.find(failed);
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find(failed, first + 1), std::string::npos) << err;
    EXPECT_NE(err.find("System.Threading.ThreadAbortException"), std::string::npos) << err;
    EXPECT_NE(out.find("version 2 attached"), std::string::npos) << out;
    EXPECT_FALSE(engine().game_reload.stopped());
    EXPECT_FALSE(pelko::test::windowShown("ERROR")) << err;
    // The engine's thread goes on running the new code.
    const int counter = field<int>(component(0, 0), "Counter");
    frames(3);
    EXPECT_EQ(field<int>(component(0, 0), "Counter"), counter + 3000);
}

// The build of `variant`, damaged as two builds writing one file or a bad
// disk damage it, in the run directory.
void installDamaged(const std::string& variant, bool truncated) {
    std::ifstream in(build_run_dir / variant / "Pelko.dll", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (truncated) {
        bytes.resize(bytes.size() / 2);
    } else {
        // 300 bytes flipped, the same ones each run.
        uint32_t state = 12345;
        for (int i = 0; i < 300; ++i) {
            state = state * 1103515245u + 12345u;
            bytes[(state >> 8) % bytes.size()] ^= static_cast<char>(0xFF);
        }
    }
    std::ofstream(run_dir / ".Pelko.dll.new", std::ios::binary) << bytes;
    fs::rename(run_dir / ".Pelko.dll.new", run_dir / "Pelko.dll");
}

TEST_F(Reload, ADamagedBuildIsRefusedInTheBuildWindowAndTheGameGoesOnWithItsLastGoodOne) {
    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(engine().game_reload.reload());
    ::testing::internal::GetCapturedStdout();
    for (const bool truncated : {false, true}) {
        SCOPED_TRACE(truncated ? "truncated" : "300 bytes flipped");
        installDamaged("reload/v1", truncated);
        const int counter = field<int>(component(0, 0), "Counter");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(engine().game_reload.reload());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the new build's Pelko.dll can't be loaded, so the game goes on with its last good build"),
                  std::string::npos)
            << err;
        EXPECT_EQ(engine().game_reload.buildErrors().rfind("Pelko.dll can't be loaded: ", 0), 0u)
            << engine().game_reload.buildErrors();
        EXPECT_FALSE(engine().game_reload.stopped());
        frames(2);
        EXPECT_EQ(field<int>(component(0, 0), "Counter"), counter + 2000) << "the running game stopped";
        EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    }
    installGame("reload/v1");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(engine().game_reload.reload());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("version 1 attached"), std::string::npos) << out;
    EXPECT_EQ(engine().game_reload.buildErrors(), "") << "a good build takes the refusal away";
}

TEST_F(Reload, AGameThreadThatWontStopIsNamedAndTheGameGoesOnWithItsOldCode) {
    installGame("reload/stuckthread");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(engine().game_reload.reload());
    ::testing::internal::GetCapturedStdout();
    MonoClass* entry_class = engine().engine_assembly->getClass("ReloadGame", "Entry");
    MonoVTable* statics = mono_class_vtable(mono_domain_get(), entry_class);
    const auto flag = [&](const char* name) {
        Mono::Bool value;
        mono_field_static_get_value(statics, mono_class_get_field_from_name(entry_class, name), &value);
        return (value.value & 0xff) != 0;
    };
    for (int i = 0; i < 500 && !flag("InFinally"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(flag("InFinally"));

    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine().main_window.reload_requested = true;
    frames(3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("can't reload: the game's thread "), std::string::npos) << err;
    EXPECT_NE(err.find("'stuck in finally' did not stop within 2000 ms of being aborted; the game goes on with its "
                       "old code"),
              std::string::npos)
        << err;
    EXPECT_EQ(out.find("version 2 attached"), std::string::npos) << out;
    ASSERT_TRUE(pelko::test::windowShown("ERROR"));
    closeErrorWindow();
    // The old code goes on, with its game objects.
    EXPECT_FALSE(engine().game_reload.stopped());
    const int counter = field<int>(component(0, 0), "Counter");
    frames(3);
    EXPECT_EQ(field<int>(component(0, 0), "Counter"), counter + 3);

    // Once it has let go, the reload goes through.
    Mono::Bool released(true);
    mono_field_static_set_value(statics, mono_class_get_field_from_name(entry_class, "Released"), &released);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(engine().game_reload.reload());
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("version 2 attached"), std::string::npos);
}

// Before the run directory is watched: these reloads are the test's own.
TEST_F(Reload, AGameWhoseThreadsFailedSleepOrSpinReloadsAndItsThreadsGo) {
    installGame("reload/threads");
    ::testing::internal::CaptureStdout();
    engine().game_reload.reload();
    ASSERT_FALSE(engine().game_reload.stopped());
    // The failed thread's exception reaches "ERROR" in a frame to come.
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 200 && !pelko::test::windowShown("ERROR"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frames(1);
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(pelko::test::windowShown("ERROR")) << err;
    EXPECT_NE(err.find("unhandled exception on thread"), std::string::npos) << err;
    EXPECT_NE(err.find("'failing'"), std::string::npos) << err;
    closeErrorWindow();
    ASSERT_FALSE(pelko::test::windowShown("ERROR"));
    ASSERT_EQ(threadsNamed({"sleeping", "spinning"}), 2);

    const int64_t handles = liveGcHandles();
    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine().game_reload.reload();
    frames(2);
    const std::string out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine().game_reload.stopped()) << err;
    EXPECT_NE(out.find("version 2 attached"), std::string::npos) << out;
    EXPECT_FALSE(pelko::test::windowShown("ERROR")) << err;
    EXPECT_LE(liveGcHandles(), handles);
    // The sleeping and the spinning thread went with their domain: nothing
    // of the old game runs on beside the new one.
    for (int i = 0; i < 200 && threadsNamed({"sleeping", "spinning"}) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(threadsNamed({"sleeping", "spinning"}), 0) << "threads of the unloaded game still run";
}

TEST_F(Reload, WorkThatWaitsForLaterFramesGoesWithTheOldCode) {
    installGame("reload/waiting");
    ::testing::internal::CaptureStdout();
    engine().game_reload.reload();
    frames(3);
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(out.find("waiting version attached"), std::string::npos) << out;
    ASSERT_NE(out.find("old coroutine"), std::string::npos) << out;
    ASSERT_NE(out.find("old tween"), std::string::npos) << out;

    // Reloaded before the awaits are due: neither they, the coroutine nor
    // the tween run again, though their time comes.
    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine().game_reload.reload();
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        frames(1);
    }
    out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("version 2 attached"), std::string::npos) << out;
    EXPECT_EQ(out.find("old "), std::string::npos) << out;
    EXPECT_FALSE(pelko::test::windowShown("ERROR")) << err;
    EXPECT_FALSE(engine().game_reload.stopped()) << err;
}

TEST_F(Reload, ANewBuildInTheRunDirectoryReloadsAndBuildErrorsShowUntilOneSucceeds) {
    engine().game_reload.watchRunDirectory();
    const auto afterACheck = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        frames(1);
    };
    {
        std::ofstream errors(run_dir / "build-errors.txt");
        errors << "Game.cs(3,1): error CS1525: Unexpected symbol `}'\n";
    }
    afterACheck();
    EXPECT_EQ(engine().game_reload.buildErrors(), "Game.cs(3,1): error CS1525: Unexpected symbol `}'\n");

    ::testing::internal::CaptureStdout();
    installGame("reload/v1");
    afterACheck();
    fs::remove(run_dir / "build-errors.txt");
    afterACheck();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("version 1 attached"), std::string::npos) << out;
    EXPECT_EQ(engine().game_reload.buildErrors(), "");
    // A look at an unchanged directory reloads nothing.
    ::testing::internal::CaptureStdout();
    afterACheck();
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("reloaded"), std::string::npos);
}

TEST_F(Reload, ReloadsLeaveNoGcHandlesOrGameObjectsBehind) {
    installGame("reload/v2");
    engine().game_reload.reload();
    frames(2);
    const int64_t handles = liveGcHandles();
    size_t objects = 0;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at) ++objects;
    for (int i = 0; i < 20; ++i) {
        installGame(i % 2 == 0 ? "reload/v1" : "reload/v2");
        ::testing::internal::CaptureStdout();
        engine().game_reload.reload();
        frames(2);
        ::testing::internal::GetCapturedStdout();
    }
    size_t after = 0;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at) ++after;
    EXPECT_EQ(after, objects);
    EXPECT_EQ(liveGcHandles(), handles);
}

}  // namespace
}  // namespace pelko::test
