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
#include "storage/GameStorage.h"

int main() {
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
        pelko::Engine engine;
        if (shipped && !pelko::debugUiWanted()) {
            engine.main_window.usePlayerMode();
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
