#include <optional>
#include <string>

#include "common/UsefulException.h"
#include "common/describeFailure.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "engine/Engine.h"
#include "engine/GameProject.h"
#include "guard/StopSignals.h"
#include "resources/assets.h"
#include "resources/resources.h"
#include "scene/drawTutel.h"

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
        pelko::Engine engine;
        if (game) engine.useGameFolder(game->folder.string());
        engine.init();
        std::string component_name;
        if (!engine.game_reload.startGame(game.has_value(), component_name))
            PELKO_THROW(UsefulException_, _pelko_format("couldn't create component '%s'", 1, component_name.c_str()));
        logLine("created ExampleObject");
        // A game project's new builds replace its code while it runs.
        if (game) engine.game_reload.watchRunDirectory();
        if (game) {
            // A game shows its own scene alone.
            engine.main_window.useGameScreen();
        } else {
            engine.frame_callback =
                std::make_shared<std::function<void(double)>>([&engine](double) { drawTutel(engine); });
        }
        engine.openMainWindow("pelko");
        engine.startLoop();
        stop_signals.loopEnded();
        logLine("sdl window has been cosed");
        return 0;
    } catch (...) {
        logFailure(describeCurrentFailure());
    }
    return -1;
}
