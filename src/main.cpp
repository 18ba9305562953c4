#include <SDL.h>

#include <cstring>
#include <optional>
#include <string>

#include "common/UsefulException.h"
#include "common/describeFailure.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "engine/Engine.h"
#include "engine/GameProject.h"
#include "engine/gameIcon.h"
#include "guard/StopSignals.h"
#include "resources/assets.h"
#include "resources/resources.h"
#include "scene/drawTutel.h"
#include "session/Session.h"
#include "storage/GameStorage.h"
#include "gametests/GameTestRunner.h"

namespace {

// `pelko --record FILE` and `pelko --replay FILE`: a played session written
// to FILE, or played back from it, for a game project.
struct SessionArguments {
    std::string record;
    std::string replay;
};

SessionArguments sessionArguments(int argc, char** argv) {
    SessionArguments session;
    if (argc == 1) return session;
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0) session.record = argv[2];
    else if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) session.replay = argv[2];
    else
        PELKO_THROW(UsefulException_,
                    _pelko_format("unknown arguments from '%s': pelko takes --record FILE, --replay FILE, or none", 1,
                                  argv[1]));
    return session;
}

}  // namespace

int main(int argc, char** argv) {
    // First, before any thread starts.
    pelko::StopSignals stop_signals;
    // The stages stand in main itself, which is the place a failed start-up
    // reports as its throw site.
    try {
        pelko::resources::init();
        // A game project's run directory names its folder; without one this
        // is pelko's own game.
        const std::optional<pelko::GameProject> game = pelko::findGameProject();
        if (game) pelko::resources::useGameAssets(game->assets());
        // The game's name names its data folder, which is the same for a
        // game run from its folder and for the same game shipped.
        pelko::storage::useGameName(game ? game->name : "pelko");
        const bool shipped = game && game->packaged;
        // A player can send this file to the game's developer.
        if (shipped) appendFailuresTo(pelko::storage::dataFolderOf(game->name) / "log.txt");
        // scripts/test-game runs a game's tests instead of the game.
        const std::optional<pelko::gametests::GameTestOptions> tests = pelko::gametests::gameTestOptions(argc, argv);
        if (tests && !game) PELKO_THROW(UsefulException_, "--test runs a game project's tests, and this is none");
        const SessionArguments session = tests ? SessionArguments{} : sessionArguments(argc, argv);
        if ((!session.record.empty() || !session.replay.empty()) && !game)
            PELKO_THROW(UsefulException_, "a session is recorded and replayed for a game project, and this is none");
        // Read before anything starts: a damaged file ends the run at once.
        std::optional<pelko::session::Session> replayed;
        if (!session.replay.empty()) replayed = pelko::session::readSession(session.replay);
        pelko::Engine engine;
        if (game) engine.useGameFolder(game->folder.string());
        if (shipped && !pelko::debugUiWanted()) {
            engine.main_window.usePlayerMode();
            // Debug lines are for the game's developer.
            engine.gizmos.setEnabled(false);
        } else if (shipped) {
            // Nothing is written in a shipped game's folder, which may not be
            // writable at all; without a data folder the layout is not kept.
            try {
                engine.main_window.settings_file = (pelko::storage::gameStorage().folder() / "imgui.ini").string();
            } catch (const UsefulException_&) {
                engine.main_window.settings_file.clear();
            }
        }
        engine.init();
        if (tests) {
            // Stepped frames come as fast as the machine draws them.
            SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
            engine.main_window.useGameScreen();
            engine.openMainWindow("pelko tests");
            pelko::gametests::GameTestOptions options = *tests;
            options.game_folder = game->folder.string();
            pelko::gametests::GameTestRunner runner(engine.views, options);
            const int status = runner.run();
            engine.closeMainWindow();
            return status;
        }
        if (!session.record.empty()) engine.recordSession(session.record);
        if (replayed) engine.replaySession(std::move(*replayed), session.replay);
        std::string component_name;
        if (!engine.game_reload.startGame(game.has_value(), component_name))
            PELKO_THROW(UsefulException_, _pelko_format("couldn't create component '%s'", 1, component_name.c_str()));
        logLine("created ExampleObject");
        // A game project's new builds replace its code while it runs; a
        // shipped game's code stays as it was shipped.
        if (game && !shipped) engine.game_reload.watchRunDirectory();
        if (game) {
            // A game shows its own scene alone.
            engine.main_window.useGameScreen();
        } else {
            engine.frame_callback =
                std::make_shared<std::function<void(double)>>([&engine](double) { drawTutel(engine); });
        }
        engine.openMainWindow("pelko");
        if (game) pelko::useGameIcon(engine.main_window);
        engine.startLoop();
        stop_signals.loopEnded();
        logLine("sdl window has been cosed");
        return 0;
    } catch (...) {
        logFailure(describeCurrentFailure());
    }
    return -1;
}
