#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameAssemblies.h"
#include "mono/mono.h"
#include "reload/DirectoryEvents.h"
#include "reload/ReloadableGame.h"

namespace pelko::reload {

// New game code while the game runs: the game's assemblies (pelko's API in
// Pelko.dll and, for a game project, the game's own Game.dll) are loaded
// into a domain of their own, and a reload, between two frames, carries the
// scene over to new code: the old code saves it, the new code is loaded into
// a domain of its own beside the old one and builds every game object's
// managed half again on the same slot, then the old domain goes. Until the
// new code has taken the whole scene over, nothing of the old is let go, so
// a reload that can't carry the scene over leaves the old code running as it
// was and says why in "Build failed". A reload comes when F5 asks for one
// or, for a game project, when one of the run directory's assemblies has
// changed; the build errors that the watching scripts/run writes when a
// compile fails are shown until a build succeeds.
class GameReload {
public:
    explicit GameReload(ReloadableGame& game) : game(game) {}

    GameReload(const GameReload&) = delete;
    GameReload& operator=(const GameReload&) = delete;

    // The entry component, named in `entry`, attached to a new first game
    // object: the game project's [GameEntry] class, or
    // Pelko.ExampleComponent for pelko's own game. False when it can't be
    // attached; throws when there is no entry.
    bool startGame(bool game_project, std::string& entry);

    // From now on a changed Pelko.dll or Game.dll in the working directory
    // reloads the game, and the build errors of the watching scripts/run are
    // shown.
    void watchRunDirectory();

    // Before a frame: reloads when F5 asked for it or the watched assembly
    // changed. True when the new code runs. A failure of the carried-over
    // components' OnReload throws, with the new code running.
    bool reloadIfAsked();
    // Carries the scene over to the working directory's assemblies; true
    // when the new code runs, false when it couldn't take the scene over and
    // the old code goes on (reloadFailure() says why). Code that can't save
    // its scene (without the engine's HotReload) is ended and the new code
    // started from its entry instead; a failure of that throws, and the game
    // stays stopped until a reload succeeds.
    // An assembly the runtime can't load is refused first, in the build
    // window, and the game goes on as it was: false then.
    bool reload();
    void requestReload() { reload_requested = true; }
    // Ends the game and starts the working directory's code afresh from its
    // entry, as at start-up, in the same window. Throws when the new code
    // can't start, and the game stays stopped until a reload succeeds. A
    // damaged build is refused as reload() refuses it: false then.
    bool restart();
    void requestRestart() { restart_requested = true; }
    // Ends every game object as a reload does and starts the game's entry
    // afresh, with the code loaded now and nothing saved (Scene.Reload).
    // Throws when the entry can't be attached.
    void restartScene();

    // No update pass runs: the last restart failed, and there is no scene
    // to carry over until one succeeds.
    bool stopped() const { return game_stopped; }

    // The compiler's messages of the last failed build, over the frame.
    void drawBuildErrors();
    const std::string& buildErrors() const { return build_errors; }
    // Why the last reload kept the old code running; empty once one
    // succeeds.
    const std::string& reloadFailure() const { return reload_failure; }

    // Times a reload took, for the one line each prints.
    int64_t last_reload_ns = 0;

private:
    struct FileStamp {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        int64_t modified_ns = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const char* path);

    bool refuseDamagedAssemblies();
    bool carrySceneOver();
    void keepOldCode(const std::string& failure);
    void restartGame();
    void endGame();
    void readBuildErrors();

    ReloadableGame& game;
    bool game_project = false;
    bool watching = false;
    bool reload_requested = false;
    bool restart_requested = false;
    bool game_stopped = false;
    // The build window says a build was refused as damaged.
    bool damage_shown = false;
    int64_t next_check_ns = 0;
    // A new build, or new build errors, in the run directory.
    DirectoryEvents run_directory_events;
    // Of each of game::game_assembly_files.
    std::array<FileStamp, std::size(game::game_assembly_files)> assembly_stamps;
    FileStamp errors_stamp;
    std::string build_errors;
    std::string reload_failure;
};

}  // namespace pelko::reload
