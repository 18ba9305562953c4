#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameAssemblies.h"
#include "mono/mono.h"
#include "reload/ReloadableGame.h"

namespace pelko::reload {

// New game code while the game runs: the game's assemblies (pelko's API in
// Pelko.dll and, for a game project, the game's own Game.dll) are loaded
// into a domain of their own, and a reload, between two frames, ends every
// game object, unloads that domain, loads the assemblies anew, starts the
// game as start-up did and hands the saved public fields of plain types on
// to the new game objects. A reload comes when F5 asks for one or, for a
// game project, when one of the run directory's assemblies has changed; the
// build errors that the watching scripts/run writes when a compile fails are
// shown until a build succeeds.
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
    // changed. True when the game was reloaded. A reload that fails throws,
    // and the game stays stopped until a reload succeeds.
    bool reloadIfAsked();
    // Ends the game and starts its code anew from the working directory's
    // assemblies, keeping what of its state survives a reload. Throws as
    // reloadIfAsked. An assembly the runtime can't load is refused first,
    // in the build window, and the game goes on as it was: false then.
    bool reload();
    void requestReload() { reload_requested = true; }

    // No update pass runs: the last reload failed.
    bool stopped() const { return game_stopped; }

    // The compiler's messages of the last failed build, over the frame.
    void drawBuildErrors();
    const std::string& buildErrors() const { return build_errors; }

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
    void saveState();
    void endGame();
    void restoreState();
    void readBuildErrors();

    ReloadableGame& game;
    bool game_project = false;
    bool watching = false;
    bool reload_requested = false;
    bool game_stopped = false;
    // The build window says a build was refused as damaged.
    bool damage_shown = false;
    int64_t next_check_ns = 0;
    // Of each of game::game_assembly_files.
    std::array<FileStamp, std::size(game::game_assembly_files)> assembly_stamps;
    FileStamp errors_stamp;
    std::string build_errors;
    // The saved fields of each game object, in order of creation.
    std::vector<std::u16string> saved_states;
};

}  // namespace pelko::reload
