/*
 * Reloads and restarts the game's managed code inside one real engine and checks what is carried
 * over, what is dropped and what happens when a build can't be used. A test renames a prepared
 * Pelko.dll into the run directory, triggers the change through game_reload, a request flag or a
 * key, draws some frames, and compares the object pool, managed fields and captured output with
 * what it expects. Engine, window, directory and scene are shared by the whole suite, so a test
 * starts from the scene and code the one before it left, and the order of definition matters.
 */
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
// Built by SetUpTestSuite and not reset in TearDownTestSuite, so it lives until the process's
// statics are destroyed.
std::unique_ptr<Engine> the_engine;

Engine& engine() { return *the_engine; }

// Copies the build in beside Pelko.dll under a temporary name and then renames it over. A rename
// within one directory swaps the file in one step, so a loader or a watcher meets either the old
// build or the whole new one, and the old file's contents are not overwritten. build_run_dir is
// absolute, so this still works after the suite has changed the current directory.
void installGame(const std::string& variant) {
    const fs::path built = build_run_dir / variant / "Pelko.dll";
    fs::copy_file(built, run_dir / ".Pelko.dll.new", fs::copy_options::overwrite_existing);
    fs::rename(run_dir / ".Pelko.dll.new", run_dir / "Pelko.dll");
}

// Runs `count` turns of the main loop, events first, so that keys and clicks queued by a test
// count in the same frame. Each frame is told that 1/60 s has passed, whatever the clock says, so
// a test that waits for real time has to sleep as well. A request to quit only clears the local
// flag and is ignored.
void frames(int count) {
    for (int i = 0; i < count; ++i) {
        bool running = true;
        engine().main_window.pollEvents(&running);
        engine().tryDrawFrame(1.0 / 60.0);
    }
}

// The managed half of the live game object `id`; null when there is none.
MonoObject* objectWithId(uint64_t id) {
    // A linear walk over the pool on each call. The pointer is good for the code loaded now; after
    // a reload or a restart it has to be looked up again.
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at)
        if (at->id == id) return at->getManagedObject();
    return nullptr;
}

// Asks the managed Pelko.Inspection.ComponentAt, a static method, hence the null in the place of
// the instance. The method is looked up on each call, so it is the one of the assembly loaded now.
// componentNamed relies on getting null past the last component to end its loop.
MonoObject* componentAt(MonoObject* game_object, int index) {
    const Mono::Method<MonoObject*(MonoObject*, int)> component_at(
        engine().engine_assembly->getClass("Pelko", "Inspection"), "ComponentAt");
    return component_at(nullptr, game_object, index);
}

// The component at `index` of the oldest live game object: the entry's,
// after a start.
MonoObject* oldestComponent(int index) {
    // Ids rise and go on rising through a restart, so the lowest live one belongs to the first
    // object the current entry made, whatever its number. Slots holding no_id are left out.
    uint64_t oldest = UINT64_MAX;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at)
        if (at->id != pelko::game::GameObject::no_id) oldest = std::min(oldest, at->id);
    return componentAt(objectWithId(oldest), index);
}

// The class names come joined in component order, such as "Entry, CrowdKeeper", so that one string
// comparison covers all components of an object.
std::string componentNames(MonoObject* game_object) {
    const Mono::Method<MonoString*(MonoObject*)> names(engine().engine_assembly->getClass("Pelko", "Inspection"),
                                                       "ComponentNames");
    return Mono::toUtf8(names(nullptr, game_object));
}

// Copies the raw value of a managed instance field into a T, so T must have the field's size and
// layout: int for System.Int32, uint64_t for System.UInt64, MonoString* for a string reference. A
// name that isn't found fails the test and gives T{}. It is an EXPECT because an ASSERT can't be
// used in a function that returns a value.
template <typename T>
T field(MonoObject* object, const char* name) {
    MonoClassField* found = mono_class_get_field_from_name(mono_object_get_class(object), name);
    EXPECT_NE(found, nullptr) << name;
    T value{};
    if (found != nullptr) mono_field_get_value(object, found, &value);
    return value;
}

// For value types only: mono_field_set_value takes a pointer to such a value, but the object
// itself for a reference field. A failed ASSERT_NE leaves just this function, and the calling test
// goes on.
template <typename T>
void setField(MonoObject* object, const char* name, T value) {
    MonoClassField* found = mono_class_get_field_from_name(mono_object_get_class(object), name);
    ASSERT_NE(found, nullptr) << name;
    mono_field_set_value(object, found, &value);
}

// Calls the instance method `name` of a game component, in the code loaded
// now.
template <typename R, typename... Args>
R call(MonoObject* object, const char* name, Args... args) {
    // The class is taken from the object itself, so after a reload a freshly fetched object leads
    // to the new code's method. R and the argument types have to match the managed signature.
    const Mono::Method<R(Args...)> method(mono_object_get_class(object), name);
    return method(object, args...);
}

// Every live game object as the engine holds it: slot, id, and its
// components' class names.
struct Placed {
    uint32_t slot;
    uint64_t id;
    std::string components;
    // Lets two whole scenes be compared at once: a moved slot, a changed id or a lost component
    // makes them differ.
    bool operator==(const Placed&) const = default;
};

// The list follows the pool's order, so two scenes are equal only when the same objects come in
// the same sequence.
std::vector<Placed> scene() {
    std::vector<Placed> placed;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at)
        placed.push_back({at.getIndex(), at->id, componentNames(at->getManagedObject())});
    return placed;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placed. Without it a failed comparison of scenes would print the raw bytes of each element.
void PrintTo(const Placed& placed, std::ostream* out) {
    *out << "slot " << placed.slot << " id " << placed.id << " [" << placed.components << "]";
}

// How many times `text` is in `in`.
size_t occurrences(const std::string& in, const std::string& text) {
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is in
    // "aaa" twice.
    size_t count = 0;
    for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) ++count;
    return count;
}

std::string lastStdout;

// How many of the process's threads bear one of `names`: the system's name
// of a thread, which the runtime gives it from a managed thread's Name.
int threadsNamed(std::initializer_list<std::string> names) {
    // Linux keeps at most 15 characters of a thread's name, so the names asked for have to be that
    // short. A thread that ends while the directory is read leaves a file that can't be opened;
    // its name stays empty and isn't counted.
    int count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        for (const std::string& wanted : names) count += name == wanted ? 1 : 0;
    }
    return count;
}

// Closes "ERROR" as a user does, through its close button, once the window
// has settled: a new window fits itself to its text over its first frames.
void closeErrorWindow() {
    frames(2);
    SDL_Window* const window = engine().main_window.sdl_window;
    const ImVec2 button = pelko::test::closeButtonOf("ERROR");
    pelko::test::moveMouse(window, button);
    frames(1);
    // Move, press and release get a frame each, as the user interface looks at the mouse once a
    // frame: it has to find the pointer over the button before the press, and the button held
    // before the release.
    pelko::test::mouseButton(window, button, true);
    frames(1);
    pelko::test::mouseButton(window, button, false);
    frames(2);
}

class Reload : public ::testing::Test {
protected:
    // Runs once before the first test. The order counts: the run directory is filled and made
    // current first, then the engine is built and started in it. A failed ASSERT leaves this
    // function early, with the later steps undone.
    static void SetUpTestSuite() {
        build_run_dir = fs::current_path();
        // mkdtemp writes the name it chose over the X's, so it needs a writable array and not a
        // string literal.
        char name[] = "/tmp/pelko-reload-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        run_dir = name;
        // A link spares a copy of the runtime, and remove_all later deletes the link, not what it
        // points to.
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
        // The game is started before the window is opened; `entry` comes back as the full name of
        // the entry class that was found.
        ASSERT_TRUE(engine().game_reload.startGame(true, entry));
        EXPECT_EQ(entry, "ReloadGame.Entry");
        engine().openMainWindow("pelko");
    }

    static void TearDownTestSuite() {
        the_engine->closeMainWindow();
        // The directory is left before it is deleted, so that the process doesn't go on in one
        // that is gone.
        fs::current_path(build_run_dir);
        fs::remove_all(run_dir);
    }
};

// The entry's object, and the object with the followers, the sprite and
// every kind of field: the first and the last object the first version made.
MonoObject* entryComponent(uint64_t entry_id = 0) { return componentAt(objectWithId(entry_id), 0); }
// Looks by class name and not by index, since a reload can drop a component and move the later
// ones up: Kinds is at index 4 in the first version and at 3 in the second. The loop has no bound
// of its own; it ends at the match or at the null past the last component.
MonoObject* componentNamed(MonoObject* game_object, const char* name) {
    for (int i = 0;; ++i) {
        MonoObject* found = componentAt(game_object, i);
        if (found == nullptr || std::string(mono_class_get_name(mono_object_get_class(found))) == name) return found;
    }
}
// Id 4 belongs to the scene of the first start; a restart makes its objects under new ids, so this
// finds nothing useful after one.
MonoObject* kinds() { return componentNamed(objectWithId(4), "Kinds"); }

// Carries the scene of version 1 into version 2. The checks straight after reload() run before any
// frame, so they see the restored state itself; only the last group, after frames(1), lets the new
// code change it.
TEST_F(Reload, EveryObjectKeepsItsSlotIdComponentsAndFields) {
    // What the engine holds of the game: its clock, and the inspector's
    // selection and open window.
    engine().inspector.sceneState().select({1, 4});
    engine().main_window.inspector_controls.show_scene_window = true;
    // Three frames move the clock and the counters away from their starting values; the entry's
    // Frames is 3 from here.
    frames(3);
    const int64_t frame_count = engine().game_clock.frame_count;
    const double total_seconds = engine().game_clock.total_seconds;
    // Ids 0, 2, 3 and 4 are live. Object 4 sits in slot 1, ahead of 2 and 3, so the order of slots
    // differs from the order of ids, and a reload that just made the objects again by id would
    // fail the comparison.
    const std::vector<Placed> before = scene();
    // The first of three numbered objects was destroyed at start-up.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(before[0].components, "Entry, CrowdKeeper");
    // The other object took the destroyed one's slot.
    ASSERT_EQ(before[1].id, 4u);
    ASSERT_EQ(before[1].components, "Follower, Follower, OnlyInFirst, SpriteRenderer, Kinds");
    const uint64_t next_id = engine().next_object_id;
    const std::string described = Mono::toUtf8(call<MonoString*>(kinds(), "Describe"));
    // A reference to the destroyed object 1 is part of the state too: it must still read as
    // destroyed after the reload.
    ASSERT_NE(described.find("gone 1 destroyed"), std::string::npos) << described;
    const std::string world = Mono::toUtf8(call<MonoString*>(kinds(), "DescribeWorld"));
    ASSERT_EQ(world, "name other, parent none, children 3 (mine) 2 (mine) , found True");
    // 12 here and 11 after the reload: the different numbers show that the field was set anew and
    // not copied.
    ASSERT_EQ(field<int>(kinds(), "NotKept"), 12);
    // Only the address is kept, to see later that the cache still holds the very same texture.
    const SDL_Texture* turtle =
        engine().textures.getOrCreate("tutel.png", engine().main_window.sdl_renderer).texture.get();
    // The second of the two Followers. Its index is 1 in both versions, because the component that
    // gets dropped stands behind it.
    const int steps = field<int>(componentAt(objectWithId(4), 1), "Steps");
    ASSERT_EQ(steps, 103);

    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(engine().game_reload.reload());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("reloaded game in "), std::string::npos) << out;
    EXPECT_EQ(out.find("attached"), std::string::npos) << "no object is made again: " << out;
    EXPECT_EQ(engine().game_clock.frame_count, frame_count);
    EXPECT_EQ(engine().game_clock.total_seconds, total_seconds);
    EXPECT_EQ(engine().inspector.sceneState().selected.slot, 1u);
    EXPECT_EQ(engine().inspector.sceneState().selected.id, 4u);
    EXPECT_TRUE(engine().main_window.inspector_controls.show_scene_window);

    // The same objects in the same slots with the same ids, and no new one;
    // the component whose class is gone is dropped.
    std::vector<Placed> expected = before;
    expected[1].components = "Follower, Follower, SpriteRenderer, Kinds";
    EXPECT_EQ(scene(), expected);
    EXPECT_EQ(engine().next_object_id, next_id);
    for (const uint64_t id : {2u, 3u}) {
        MonoObject* numbered = componentAt(objectWithId(id), 0);
        EXPECT_EQ(field<uint64_t>(numbered, "MadeAs"), id);
        // Object 2 holds 290 and object 3 holds 390, so values handed to the wrong object would be
        // seen.
        EXPECT_EQ(field<int>(numbered, "N"), 100 * static_cast<int>(id) + 90);
    }

    // Every kind of field holds what it held, references reach the same
    // objects, and a [NonSerialized] field and a dictionary start afresh.
    EXPECT_EQ(Mono::toUtf8(call<MonoString*>(kinds(), "Describe")), described);
    EXPECT_EQ(Mono::toUtf8(call<MonoString*>(kinds(), "DescribeWorld")), world);
    EXPECT_EQ(field<int>(kinds(), "NotKept"), 11);
    EXPECT_EQ(call<int>(kinds(), "TableCount"), 0);
    EXPECT_EQ(field<int>(componentAt(objectWithId(4), 1), "Steps"), steps);
    EXPECT_TRUE(engine().sprites.has(before[1].slot));
    EXPECT_EQ(engine().textures.getOrCreate("tutel.png", engine().main_window.sdl_renderer).texture.get(), turtle)
        << "the cached texture of an unchanged asset stays";

    // One line for each thing that couldn't come over.
    EXPECT_EQ(occurrences(out, "reload: 'ReloadGame.Entry.Label' changed its type from System.String to "
                               "System.Int32; it takes its starting value\n"),
              1u)
        << out;
    EXPECT_EQ(occurrences(out, "reload: 'ReloadGame.Entry.Removed' is not in the new code; its value is dropped\n"),
              1u)
        << out;
    EXPECT_EQ(occurrences(out, "reload: dropped 1 component of 'ReloadGame.OnlyInFirst': There is no class "
                               "'ReloadGame.OnlyInFirst' in the loaded assemblies.\n"),
              1u)
        << out;
    EXPECT_EQ(occurrences(out, "reload: 'ReloadGame.Kinds.Table' is a System.Collections.Generic.Dictionary<"
                               "System.String, System.Int32>, which a reload doesn't carry over; it takes its "
                               "starting value\n"),
              1u)
        << out;
    // Counts the prefix over the whole output: the four lines above and no other. The
    // [NonSerialized] field thus starts afresh without a line, and an unexpected loss fails the
    // test.
    EXPECT_EQ(occurrences(out, "reload: "), 4u) << out;

    MonoObject* entry = entryComponent();
    EXPECT_EQ(field<int>(entry, "Label"), 7) << "a field of another type takes its starting value";
    // An edited starting value applies where the game left the field alone.
    EXPECT_EQ(field<float>(entry, "Speed"), 900.0f);
    EXPECT_EQ(field<float>(entry, "Tuned"), 500.0f) << "the game's own value stays";
    EXPECT_EQ(field<int>(entry, "Frames"), 3);
    EXPECT_EQ(field<int>(entry, "Attached"), 1);
    // OnReload ran once, with every field restored and statics afresh.
    EXPECT_EQ(field<int>(entry, "Reloads"), 1);
    EXPECT_EQ(Mono::toUtf8(field<MonoString*>(entry, "SeenOnReload")), "kinds -42 statics 0");

    frames(1);
    // 3 from version 1 plus the 1000 that version 2 adds in a frame, so one number shows both that
    // the field was carried over and which code ran.
    EXPECT_EQ(field<int>(entry, "Frames"), 1003) << "the new code updates";
    EXPECT_EQ(field<int>(entry, "Starts"), 1) << "Start doesn't run again";
    EXPECT_EQ(field<int>(entry, "SeenStatics"), 1) << "statics start afresh";
    EXPECT_EQ(field<int>(componentAt(objectWithId(4), 1), "Steps"), steps + 1);
    EXPECT_EQ(engine().game_clock.frame_count, frame_count + 1) << "the clock goes on";
    // The inspector is shared with the tests that follow, so its window is closed and its
    // selection emptied again.
    engine().main_window.inspector_controls.show_scene_window = false;
    engine().inspector.sceneState().select({});
}

TEST_F(Reload, TenThousandObjectsAndThoseMadeAndDestroyedJustBeforeTheSaveComeOver) {
    // Object 0 is the entry's, from the first start, and CrowdKeeper is its second component.
    MonoObject* keeper = componentAt(objectWithId(0), 1);
    ASSERT_NE(keeper, nullptr);
    call<void>(keeper, "Make", 10000);
    // The flag is acted on in the next update, so the crowd still changes in the last frame before
    // the save.
    setField<Mono::Bool>(keeper, "ChurnNextFrame", Mono::Bool(true));
    frames(1);
    const std::vector<Placed> before = scene();
    ASSERT_GT(before.size(), 6000u);
    // One element for each Numbered object, in the order of `before`. The loop after the reload
    // walks `before` again and moves `at` on only for those objects, so the two stay in step.
    std::vector<std::pair<int, game::Vector2>> numbers;
    for (const Placed& placed : before) {
        if (placed.components != "Numbered") continue;
        MonoObject* numbered = componentAt(objectWithId(placed.id), 0);
        numbers.emplace_back(field<int>(numbered, "N"), engine().game_object_pool.get(placed.slot).transform.position);
    }
    const uint64_t next_id = engine().next_object_id;

    installGame("reload/v1");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(engine().game_reload.reload());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("version 1 attached"), std::string::npos) << out;

    EXPECT_EQ(scene(), before);
    EXPECT_EQ(engine().next_object_id, next_id);
    size_t at = 0;
    for (const Placed& placed : before) {
        if (placed.components != "Numbered") continue;
        MonoObject* numbered = componentAt(objectWithId(placed.id), 0);
        ASSERT_EQ(field<int>(numbered, "N"), numbers[at].first) << "object " << placed.id;
        ASSERT_EQ(field<uint64_t>(numbered, "MadeAs"), placed.id);
        // Compared without a tolerance: a position that is carried over and not computed again has
        // nothing to round.
        ASSERT_EQ(engine().game_object_pool.get(placed.slot).transform.position.x, numbers[at].second.x);
        ++at;
    }
    // The keeper's list reaches the same objects: clearing it empties the
    // crowd.
    keeper = componentAt(objectWithId(0), 1);
    // The keeper had to be fetched again for this call, since the pointer from before the reload
    // belongs to the old code.
    call<void>(keeper, "Clear");
    frames(1);
    // What is left is the scene of the start: the entry's object, the two numbered ones and object
    // 4. The frame before lets the destruction take effect.
    EXPECT_EQ(scene().size(), 4u);
}

// Tries each failing build on the same running scene. The first build comes back as the third, so
// it is also met right after other refusals. The values to compare with are read anew in each
// round, as the old code keeps counting between them.
TEST_F(Reload, AReloadThatCantCarryTheSceneOverLeavesTheOldCodeRunningUntouched) {
    frames(1);
    const struct {
        const char* variant;
        const char* failure;
    } failing[] = {
        {"reload/throwingconstructor", "the constructor broke on purpose"},
        {"e2e/update_returns_int", "can't get method 'InvokeUpdate' from class 'GameObject'"},
        {"reload/throwingconstructor", "the constructor broke on purpose"},
    };
    for (const auto& build : failing) {
        SCOPED_TRACE(build.variant);
        const std::vector<Placed> before = scene();
        const uint64_t next_id = engine().next_object_id;
        const int64_t handles = liveStrongGcHandles();
        // A strong handle stands for one managed object. Finding the same one in slot 0 afterwards
        // shows that the entry's object was kept, not made again with equal fields.
        const uint32_t entry_handle = engine().game_object_pool.get(0).getGCHandle();
        const int frames_before = field<int>(entryComponent(), "Frames");
        const int statics_before = field<int>(entryComponent(), "SeenStatics");

        installGame(build.variant);
        engine().main_window.reload_requested = true;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // The request is taken up inside this frame: the reload is tried and refused, and the old
        // code still gets its update.
        frames(1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(err.find("the new code can't take the scene over"), std::string::npos) << err;
        EXPECT_NE(engine().game_reload.reloadFailure().find(build.failure), std::string::npos)
            << engine().game_reload.reloadFailure();
        EXPECT_EQ(out.find("reloaded game in"), std::string::npos) << out;
        frames(1);
        EXPECT_TRUE(pelko::test::windowShown("Build failed"));
        EXPECT_FALSE(pelko::test::windowShown("ERROR"));
        EXPECT_FALSE(engine().game_reload.stopped());

        // Nothing of the new code is left: not the object a constructor
        // made, not a handle; the old code's objects, fields and statics go
        // on as they were.
        EXPECT_EQ(scene(), before);
        EXPECT_EQ(liveStrongGcHandles(), handles);
        for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at)
            EXPECT_FALSE(at->hasStagedObject()) << "slot " << at.getIndex();
        EXPECT_EQ(engine().game_object_pool.get(0).getGCHandle(), entry_handle);
        // One for the frame of the refused reload and one for the frame after it. The static
        // counter below moves by the same 2, so the old code's statics weren't started afresh
        // either.
        EXPECT_EQ(field<int>(entryComponent(), "Frames"), frames_before + 2);
        EXPECT_EQ(field<int>(entryComponent(), "SeenStatics"), statics_before + 2);
        // Not an exact match: an attempt that made objects before it failed may have used up ids.
        // The counter just mustn't go back, or an id could be given out twice.
        EXPECT_GE(engine().next_object_id, next_id);
    }

    installGame("reload/v2");
    engine().main_window.reload_requested = true;
    ::testing::internal::CaptureStdout();
    frames(2);
    ::testing::internal::GetCapturedStdout();
    // A reload that succeeds clears the message of the refused one, and "Build failed" goes with
    // it.
    EXPECT_EQ(engine().game_reload.reloadFailure(), "");
    EXPECT_FALSE(pelko::test::windowShown("Build failed"));
    // Both frames ran the new code, whose statics started afresh.
    EXPECT_EQ(field<int>(entryComponent(), "SeenStatics"), 2);
}

TEST_F(Reload, AReloadWhileErrorIsShownOrWhilePausedKeepsTheScene) {
    // "ERROR" over a failed update: the reload takes the scene over and the
    // new code runs, out of "ERROR".
    MonoObject* keeper = componentAt(objectWithId(0), 1);
    ASSERT_NE(keeper, nullptr);
    setField<Mono::Bool>(keeper, "FailNextFrame", Mono::Bool(true));
    ::testing::internal::CaptureStderr();
    // The update of the first frame fails, and by the end of the second "ERROR" is shown.
    frames(2);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(pelko::test::windowShown("ERROR"));
    const std::vector<Placed> before = scene();
    const int frames_before = field<int>(entryComponent(), "Frames");
    installGame("reload/v1");
    engine().main_window.reload_requested = true;
    ::testing::internal::CaptureStdout();
    frames(2);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    EXPECT_EQ(scene(), before);
    // Both frames count, so the reload comes ahead of the update within the frame that takes the
    // request.
    EXPECT_EQ(field<int>(entryComponent(), "Frames"), frames_before + 2) << "version 1 counts by one";

    // Paused: the reload takes the scene over and nothing is updated until
    // the game goes on.
    engine().main_window.inspector_controls.paused = true;
    installGame("reload/v2");
    engine().main_window.reload_requested = true;
    ::testing::internal::CaptureStdout();
    // The reload is done although the game is paused; its line is printed, while Frames stays
    // where it was.
    frames(2);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("reloaded game in "), std::string::npos) << out;
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(field<int>(entryComponent(), "Frames"), frames_before + 2) << "paused";
    EXPECT_TRUE(engine().main_window.inspector_controls.paused);
    engine().main_window.inspector_controls.paused = false;
    frames(1);
    // 2 from version 1 and 1000 from the one frame in which version 2 ran unpaused.
    EXPECT_EQ(field<int>(entryComponent(), "Frames"), frames_before + 1002);
}

TEST_F(Reload, ShiftF5StartsTheGameAfreshFromItsEntryWhereF5KeepsTheScene) {
    installGame("reload/v1");
    engine().main_window.reload_requested = true;
    ::testing::internal::CaptureStdout();
    frames(1);
    ::testing::internal::GetCapturedStdout();
    // Ids go on through a restart where they were, so this is the id that the entry's new object
    // will get.
    const uint64_t next_id = engine().next_object_id;
    const size_t objects = scene().size();

    SDL_Window* const window = engine().main_window.sdl_window;
    ::testing::internal::CaptureStdout();
    // The key events are queued here and read by pollEvents in the next frame. The modifier
    // travels with the event and is what tells a restart from a reload.
    pelko::test::key(window, SDLK_F5, SDL_SCANCODE_F5, true, KMOD_LSHIFT);
    pelko::test::key(window, SDLK_F5, SDL_SCANCODE_F5, false, KMOD_LSHIFT);
    frames(1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("version 1 attached\n"), std::string::npos) << out;
    EXPECT_NE(out.find("restarted game in "), std::string::npos) << out;
    EXPECT_EQ(out.find("reloaded game in "), std::string::npos) << out;
    // The old objects went; the entry made the scene again, of new objects.
    EXPECT_EQ(scene().size(), objects);
    ASSERT_NE(engine().game_object_pool.begin(), engine().game_object_pool.end());
    EXPECT_EQ(engine().game_object_pool.begin()->id, next_id);
    // The restart and the first update of the new game both fall in the one frame drawn above.
    EXPECT_EQ(field<int>(entryComponent(next_id), "Frames"), 1);

    // F5 alone keeps the scene.
    ::testing::internal::CaptureStdout();
    pelko::test::key(window, SDLK_F5, SDL_SCANCODE_F5, true);
    pelko::test::key(window, SDLK_F5, SDL_SCANCODE_F5, false);
    frames(1);
    const std::string kept = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(kept.find("reloaded game in "), std::string::npos) << kept;
    EXPECT_EQ(kept.find("attached"), std::string::npos) << kept;
    EXPECT_EQ(engine().game_object_pool.begin()->id, next_id);
    // 1 from the frame of the restart and 1 from this one. A second restart would have given 1
    // again, under a new id.
    EXPECT_EQ(field<int>(entryComponent(next_id), "Frames"), 2);
}

// A restart ends every old object, its OnDestroy the old code's.
TEST_F(Reload, OldCodeWhoseOnDestroyIsStuckOrAbortsEndsUnderTheWatchdogAndTheNewCodeRuns) {
    // This build has to be running first, since it is the old code's OnDestroy that the next
    // restart calls.
    installGame("reload/stuckdestroy");
    ::testing::internal::CaptureStdout();
    engine().game_reload.restart();
    ASSERT_NE(::testing::internal::GetCapturedStdout().find("stuck destroy version attached"), std::string::npos);
    ASSERT_FALSE(engine().game_reload.stopped());

    installGame("reload/v1");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Doesn't return until the watchdog, set to 1 s in SetUpTestSuite, has interrupted the stuck
    // OnDestroy, so this test takes at least about a second.
    engine().game_reload.restart();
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
    // Searching on from behind the first hit asks for a second report, as two objects fail here.
    EXPECT_NE(err.find(failed, first + 1), std::string::npos) << err;
    EXPECT_NE(err.find("System.Threading.ThreadAbortException"), std::string::npos) << err;
    EXPECT_NE(out.find("version 1 attached"), std::string::npos) << out;
    EXPECT_FALSE(engine().game_reload.stopped());
    EXPECT_FALSE(pelko::test::windowShown("ERROR")) << err;
    // The engine's thread goes on running the new code.
    const int counted = field<int>(oldestComponent(0), "Frames");
    frames(3);
    EXPECT_EQ(field<int>(oldestComponent(0), "Frames"), counted + 3);
}

// The build of `variant`, damaged as two builds writing one file or a bad
// disk damage it, in the run directory.
void installDamaged(const std::string& variant, bool truncated) {
    // Reads the whole build into memory and damages that copy; the file in the build directory
    // stays as it is. The result goes in by rename, as in installGame, so the damage is in the
    // contents and not in how the file arrives.
    std::ifstream in(build_run_dir / variant / "Pelko.dll", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (truncated) {
        // Keeps the first half, so the start of the file is intact and its end is missing.
        bytes.resize(bytes.size() / 2);
    } else {
        // 300 bytes flipped, the same ones each run.
        uint32_t state = 12345;
        for (int i = 0; i < 300; ++i) {
            // A step of a linear congruential generator; a uint32_t wraps at 2^32, which is
            // defined for unsigned numbers. The lowest bits of such a sequence repeat after a few
            // steps, so the index below is taken from bit 8 up.
            state = state * 1103515245u + 12345u;
            // Exclusive or with 0xFF turns over every bit of the byte, so the flip changes it
            // whatever it held.
            bytes[(state >> 8) % bytes.size()] ^= static_cast<char>(0xFF);
        }
    }
    std::ofstream(run_dir / ".Pelko.dll.new", std::ios::binary) << bytes;
    fs::rename(run_dir / ".Pelko.dll.new", run_dir / "Pelko.dll");
}

TEST_F(Reload, ADamagedBuildIsRefusedInTheBuildWindowAndTheGameGoesOnWithItsLastGoodOne) {
    installGame("reload/v1");
    ::testing::internal::CaptureStdout();
    engine().game_reload.restart();
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(engine().game_reload.stopped());
    // F5 and Shift+F5 alike, each on both kinds of damage.
    for (const bool restart : {false, true})
    for (const bool truncated : {false, true}) {
        SCOPED_TRACE(std::string(restart ? "restart, " : "reload, ") + (truncated ? "truncated" : "300 bytes flipped"));
        installDamaged("reload/v2", truncated);
        // Version 1 runs while damaged copies of version 2 come in. Version 1 adds 1 a frame and
        // version 2 adds 1000, so counted + 2 after two frames shows that the old code is still
        // the one updating.
        const int counted = field<int>(oldestComponent(0), "Frames");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(restart ? engine().game_reload.restart() : engine().game_reload.reload());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the new build's Pelko.dll can't be loaded, so the game goes on with its last good build"),
                  std::string::npos)
            << err;
        // rfind from position 0 can match only at the very start, so a result of 0 means that the
        // text begins with these words.
        EXPECT_EQ(engine().game_reload.buildErrors().rfind("Pelko.dll can't be loaded: ", 0), 0u)
            << engine().game_reload.buildErrors();
        EXPECT_FALSE(engine().game_reload.stopped());
        frames(2);
        EXPECT_EQ(field<int>(oldestComponent(0), "Frames"), counted + 2) << "the running game stopped";
        EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    }
    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(engine().game_reload.reload());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("reloaded game in "), std::string::npos) << out;
    EXPECT_EQ(engine().game_reload.buildErrors(), "") << "a good build takes the refusal away";
}

TEST_F(Reload, AGameThreadThatWontStopIsNamedAndTheGameGoesOnWithItsOldCode) {
    installGame("reload/stuckthread");
    ::testing::internal::CaptureStdout();
    engine().game_reload.restart();
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(engine().game_reload.stopped());
    MonoClass* entry_class = engine().engine_assembly->getClass("ReloadGame", "Entry");
    // Static fields belong to a domain, so they are reached through the class's vtable in the
    // domain that is current now. It serves for the write to Released further down too, because
    // the refused reload leaves this domain in place.
    MonoVTable* statics = mono_class_vtable(mono_domain_get(), entry_class);
    const auto flag = [&](const char* name) {
        // The runtime writes a single byte for a managed bool, so the mask looks at the low byte
        // alone; the rest of the value isn't part of the field.
        Mono::Bool value;
        mono_field_static_get_value(statics, mono_class_get_field_from_name(entry_class, name), &value);
        return (value.value & 0xff) != 0;
    };
    // Waits up to 5 s (500 times 10 ms) for the thread to enter its finally block. The runtime
    // holds an abort back while a finally block runs; a reload tried before that point could stop
    // the thread, and there would be no refusal to check.
    for (int i = 0; i < 500 && !flag("InFinally"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(flag("InFinally"));

    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine().main_window.reload_requested = true;
    // One of these frames takes the request and waits out the 2000 ms; the frames after it let
    // "ERROR" appear.
    frames(3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("can't reload: the game's thread "), std::string::npos) << err;
    EXPECT_NE(err.find("'stuck in finally' did not stop within 2000 ms of being aborted; the game goes on with its "
                       "old code"),
              std::string::npos)
        << err;
    EXPECT_EQ(out.find("reloaded game in "), std::string::npos) << out;
    ASSERT_TRUE(pelko::test::windowShown("ERROR"));
    closeErrorWindow();
    // The old code goes on, with its game objects.
    EXPECT_FALSE(engine().game_reload.stopped());
    const int counter = field<int>(oldestComponent(0), "Counter");
    frames(3);
    EXPECT_EQ(field<int>(oldestComponent(0), "Counter"), counter + 3);

    // Once it has let go, the reload goes through.
    Mono::Bool released(true);
    // Lets the thread leave its finally block, so that it no longer holds up an abort. Version 2
    // still lies in the run directory from the refused attempt and needn't be installed again.
    mono_field_static_set_value(statics, mono_class_get_field_from_name(entry_class, "Released"), &released);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(engine().game_reload.reload());
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("reloaded game in "), std::string::npos);
}

// Before the run directory is watched: these reloads are the test's own.
TEST_F(Reload, AGameWhoseThreadsFailedSleepOrSpinReloadsAndItsThreadsGo) {
    installGame("reload/threads");
    ::testing::internal::CaptureStdout();
    engine().game_reload.reload();
    ASSERT_FALSE(engine().game_reload.stopped());
    // The failed thread's exception reaches "ERROR" in a frame to come.
    ::testing::internal::CaptureStderr();
    // Waits up to 2 s and draws a frame for each look, since the window can't appear without one.
    for (int i = 0; i < 200 && !pelko::test::windowShown("ERROR"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frames(1);
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(pelko::test::windowShown("ERROR")) << err;
    EXPECT_NE(err.find("unhandled exception on thread"), std::string::npos) << err;
    EXPECT_NE(err.find("'failing'"), std::string::npos) << err;
    // Closed so that an "ERROR" seen further down can only come from the reload below.
    closeErrorWindow();
    ASSERT_FALSE(pelko::test::windowShown("ERROR")) << err;
    // Both threads have to be seen running first, or finding none after the reload would prove
    // nothing.
    ASSERT_EQ(threadsNamed({"sleeping", "spinning"}), 2);

    const int64_t handles = liveStrongGcHandles();
    installGame("reload/v2");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine().game_reload.reload();
    frames(2);
    const std::string out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine().game_reload.stopped()) << err;
    EXPECT_NE(out.find("reloaded game in"), std::string::npos) << out;
    EXPECT_FALSE(pelko::test::windowShown("ERROR")) << err;
    // At most as many as before: handles of the old game may go with it, but the reload mustn't
    // add to them.
    EXPECT_LE(liveStrongGcHandles(), handles);
    // The sleeping and the spinning thread went with their domain: nothing
    // of the old game runs on beside the new one.
    for (int i = 0; i < 200 && threadsNamed({"sleeping", "spinning"}) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked only after the wait of up to 2 s above, as a stopped thread may take a moment to leave
    // the system's list.
    EXPECT_EQ(threadsNamed({"sleeping", "spinning"}), 0) << "threads of the unloaded game still run";
}

TEST_F(Reload, WorkThatWaitsForLaterFramesGoesWithTheOldCodeEachKindWithOneLine) {
    installGame("reload/waiting");
    ::testing::internal::CaptureStdout();
    engine().game_reload.restart();
    // Three frames let the coroutine and the tween print at least once, so that their silence
    // after the reload means something.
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
    // 30 turns of 20 ms are at least 600 ms of real time, with a frame in each to run whatever
    // came due.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        frames(1);
    }
    out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* ran : {"old coroutine", "old tween", "old await", "old delay"})
        EXPECT_EQ(out.find(ran), std::string::npos) << ran << "\n" << out;
    for (const char* line : {"reload: dropped 1 coroutine of the old code\n", "reload: dropped 1 tween of the old code\n",
                             "reload: dropped 1 Time.Delay wait of the old code\n"}) {
        // Found once, and not again from the next character on: exactly one line of each kind.
        const size_t at = out.find(line);
        EXPECT_NE(at, std::string::npos) << line << out;
        EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "said twice: " << line << out;
    }
    EXPECT_FALSE(pelko::test::windowShown("ERROR")) << err;
    EXPECT_FALSE(engine().game_reload.stopped()) << err;
}

TEST_F(Reload, ANewBuildInTheRunDirectoryReloadsAndBuildErrorsShowUntilOneSucceeds) {
    // From here on a change in the run directory leads to a reload with no request from the test.
    // Nothing in this test ends the watch, so it matters to the tests that follow as well.
    engine().game_reload.watchRunDirectory();
    // The sleep gives a change time to settle before the one frame that looks for it; drawn at
    // once, that frame could come too early to act on it.
    const auto afterACheck = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        frames(1);
    };
    {
        // The braces around this close the stream, which writes the text out before the check
        // reads the file.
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
    EXPECT_NE(out.find("reloaded game in"), std::string::npos) << out;
    EXPECT_EQ(engine().game_reload.buildErrors(), "");
    // A look at an unchanged directory reloads nothing.
    ::testing::internal::CaptureStdout();
    afterACheck();
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("reloaded"), std::string::npos);
}

TEST_F(Reload, ReloadsLeaveNoGcHandlesOrGameObjectsBehind) {
    installGame("reload/v2");
    // The baseline is taken after a first reload, so what one load sets up for good isn't taken
    // for a leak.
    engine().game_reload.reload();
    frames(2);
    const int64_t handles = liveStrongGcHandles();
    size_t objects = 0;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at) ++objects;
    for (int i = 0; i < 20; ++i) {
        // i = 0 loads version 1 and i = 19 version 2, the build of the baseline, so the counts at
        // the end compare like with like.
        installGame(i % 2 == 0 ? "reload/v1" : "reload/v2");
        ::testing::internal::CaptureStdout();
        engine().game_reload.reload();
        frames(2);
        ::testing::internal::GetCapturedStdout();
    }
    size_t after = 0;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at) ++after;
    EXPECT_EQ(after, objects);
    // Exactly equal: a single handle lost in each reload would show here as 20 more.
    EXPECT_EQ(liveStrongGcHandles(), handles);
}

// Last: it leaves a scene of the second version's entry alone.
TEST_F(Reload, ARestartWhoseEntryFailsStopsTheGameUntilAReloadStartsTheNewCode) {
    installGame("reload/brokenentry");
    // A restart doesn't keep the old scene, so when the new entry throws there is no game to go
    // back to. The engine itself stays up, with the game stopped and the failure shown.
    engine().main_window.restart_requested = true;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    frames(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("the entry broke on purpose"), std::string::npos) << err;
    EXPECT_TRUE(engine().game_reload.stopped());
    frames(1);
    EXPECT_TRUE(pelko::test::windowShown("ERROR")) << err;

    // With no scene to carry over, the next good build starts from its
    // entry, and "ERROR" goes.
    installGame("reload/v2");
    engine().main_window.reload_requested = true;
    ::testing::internal::CaptureStdout();
    frames(2);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("the new entry attached"), std::string::npos) << out;
    EXPECT_FALSE(engine().game_reload.stopped());
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
}

// Last: the game it leaves has bodies. A reload keeps them, with their
// velocities and colliders, while the ball falls; the new code's
// components get the contact when it lands, and nothing is left behind.
TEST_F(Reload, AReloadKeepsTheBodiesTheirVelocitiesAndColliders) {
    installGame("reload/physics");
    // A restart and not a reload, because the two bodies are made by this build's own entry.
    engine().game_reload.restart();
    frames(8);
    ASSERT_EQ(engine().physics.bodyCount(), 2u);
    // The ball is told from the other body by its speed, y being positive on the way down. What is
    // kept is its slot, which a reload leaves the same, so the number still finds the body
    // afterwards.
    uint32_t ball = 0;
    for (auto at = engine().game_object_pool.begin(); at != engine().game_object_pool.end(); ++at)
        if (engine().physics.hasBody(at.getIndex()) && engine().physics.velocity(at.getIndex()).y > 0.0f)
            ball = at.getIndex();
    const game::Vector2 falling = engine().physics.velocity(ball);
    ASSERT_GT(falling.y, 0.0f);
    const int64_t handles = liveGcHandles();
    for (int i = 0; i < 3; ++i) {
        installGame("reload/physics");
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(engine().game_reload.reload());
        if (i == 0) {
            // The body as it was: still falling at the speed it had.
            EXPECT_EQ(engine().physics.bodyCount(), 2u);
            // Compared before any frame is drawn, so gravity has added nothing to the speed yet.
            EXPECT_NEAR(engine().physics.velocity(ball).y, falling.y, 1e-3f);
        }
        // 60 frames are one second of game time, in which the ball has to land. The later rounds
        // reload the game after the landing and need just a few frames each.
        frames(i == 0 ? 60 : 5);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // Carried over, not started again.
        EXPECT_EQ(printed.find("physics version attached"), std::string::npos) << printed;
        if (i == 0) {
            EXPECT_NE(printed.find("landed"), std::string::npos) << printed;
        }
        // No contact may be reported as ended, in the later rounds either, where the reload comes
        // after the ball has landed.
        EXPECT_EQ(printed.find("parted"), std::string::npos) << printed;
        EXPECT_EQ(engine().physics.bodyCount(), 2u);
    }
    EXPECT_LE(liveGcHandles(), handles);
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    installGame("reload/v1");
    engine().game_reload.restart();
    frames(2);
    // The restart goes to a build whose scene has no bodies, so the two of the old game have to be
    // gone from the physics as well.
    EXPECT_EQ(engine().physics.bodyCount(), 0u);
}

}  // namespace
}  // namespace pelko::test
