#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pelko {

// A game of its own, kept in a folder outside the engine: its C# is built
// into the run directory's Game.dll, and its assets stay in the folder's
// assets/. The run directory names the folder in the file "game-folder".
// A shipped game's folder is its own run directory, which holds its
// assets/ and names the game in the file "game-package".
struct GameProject {
    std::filesystem::path folder;
    // The name of the game's folder, which names its data folder too.
    std::string name;
    // A shipped game, played by a player: no debug UI, no reload.
    bool packaged = false;

    std::filesystem::path assets() const { return folder / "assets"; }
};

// The game project of the run directory (the working directory), or none
// for the engine's own game. A "game-folder" or "game-package" that can't
// be read, names no folder or no good name throws.
std::optional<GameProject> findGameProject();

// Whether the environment asks for the debug UI in a shipped game
// (PELKO_DEBUG=1), for a developer chasing a player's bug.
bool debugUiWanted();

}  // namespace pelko
