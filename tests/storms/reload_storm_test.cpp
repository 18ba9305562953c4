// The reload storm: a game of a thousand game objects with sprites reloaded
// two hundred times in a row in pelko's real window, with the real runtime.
// Every reload carries the scene over to a new domain and unloads the old
// one; what the process holds must be what it held before, within the
// storms' slack.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "Footprint.h"
#include "resources/resources.h"
#include "support/GcHandleCounter.h"

namespace pelko::storms {
namespace {

namespace fs = std::filesystem;

// As the other storms allow, for buffers that settle at their high-water
// mark; a reload that leaked a domain's worth would show far above these.
constexpr int64_t native_heap_slack = 256 * 1024;
// The runtime keeps a few kilobytes of native memory for every domain it
// has unloaded: the wrappers it makes for code that runs in each new domain
// (static constructors, constructors called through reflection, the bound
// methods' thunks), which it files with the game's image, that goes, but
// allocates where nothing frees them, and the local variables of each
// wrapper. A reload that carries the scene over runs more of such code in
// each domain (a fresh instance of every component class, the new
// components made through reflection). Measured, per reload of this game of
// a thousand objects: 8.4 kB with the game and the API in one Pelko.dll,
// 9.0 kB with the game's Game.dll beside the API's. A reload that kept the
// game's objects, textures or code would keep far more.
constexpr int64_t native_heap_per_reload = 10 * 1024;
constexpr int64_t managed_heap_slack = 512 * 1024;
constexpr int64_t gc_handle_slack = 0;
constexpr int64_t resident_slack = 16 * 1024 * 1024;

void frames(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        bool running = true;
        engine.main_window.pollEvents(&running);
        engine.tryDrawFrame(1.0 / 60.0);
    }
}

size_t liveObjects(Engine& engine) {
    size_t count = 0;
    for (auto at = engine.game_object_pool.begin(); at != engine.game_object_pool.end(); ++at) ++count;
    return count;
}

// pelko's own layout, the API and the game in one Pelko.dll, and a game
// project's, the game's own Game.dll beside the API's Pelko.dll; one of them
// a process, as the runtime starts once per process.
class ReloadStorm : public ::testing::TestWithParam<bool> {};

TEST_P(ReloadStorm, TwoHundredReloadsOfAThousandGameObjectsLeaveTheFootprintFlat) {
    const bool game_project = GetParam();
    const fs::path build_run_dir = fs::current_path();
    char name[] = "/tmp/pelko-reload-storm-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path run_dir = name;
    fs::create_directory_symlink(build_run_dir / "mono-libs", run_dir / "mono-libs");
    if (game_project) {
        fs::copy_file(build_run_dir.parent_path() / "api" / "Pelko.dll", run_dir / "Pelko.dll");
        fs::copy_file(build_run_dir / "reload_storm_project" / "Game.dll", run_dir / "Game.dll");
    } else {
        fs::copy_file(build_run_dir / "reload_storm" / "Pelko.dll", run_dir / "Pelko.dll");
    }
    fs::current_path(run_dir);

    resources::init();
    auto engine = std::make_unique<Engine>();
    test::installGcHandleCounter();
    engine->init();
    std::string entry;
    ASSERT_TRUE(engine->game_reload.startGame(true, entry));
    engine->openMainWindow("pelko");
    SDL_RenderSetVSync(engine->main_window.sdl_renderer, 0);
    engine->main_window.fps_max = 0;
    frames(*engine, 3);
    ASSERT_EQ(liveObjects(*engine), 1000u);

    // The first reloads fill what settles at its high-water mark.
    const auto reload = [&] {
        engine->main_window.reload_requested = true;
        frames(*engine, 2);
    };
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 5; ++i) reload();
    const Footprint before = measureFootprint();
    constexpr int reloads = 200;
    for (int i = 0; i < reloads; ++i) reload();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const Footprint after = measureFootprint();

    size_t lines = 0;
    for (size_t at = out.find("reloaded game in "); at != std::string::npos; at = out.find("reloaded game in ", at + 1))
        ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(reloads + 5));
    EXPECT_FALSE(engine->game_reload.stopped());
    EXPECT_EQ(liveObjects(*engine), 1000u);
    EXPECT_EQ(engine->sprites.count(), 999u);
    EXPECT_EQ(engine->textures.size(), 1u) << "the turtle's texture is made once";

    std::printf("%s\nbefore: %s\nafter %d reloads: %s\nnative heap per reload: %.1f kB\n",
                game_project ? "a game project" : "one assembly", before.describe().c_str(), reloads,
                after.describe().c_str(),
                static_cast<double>(after.native_heap - before.native_heap) / reloads / 1024.0);
    EXPECT_LE(after.native_heap - before.native_heap, native_heap_slack + reloads * native_heap_per_reload);
    EXPECT_LE(after.managed_heap - before.managed_heap, managed_heap_slack);
    EXPECT_LE(after.gc_handles - before.gc_handles, gc_handle_slack);
    if (residentSetIsMeaningful()) {
        EXPECT_LE(after.resident - before.resident, resident_slack);
    }

    engine->closeMainWindow();
    fs::current_path(build_run_dir);
    fs::remove_all(run_dir);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReloadStorm, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& layout) {
                             return layout.param ? "GameProject" : "OneAssembly";
                         });

}  // namespace
}  // namespace pelko::storms
