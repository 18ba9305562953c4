#pragma once

#include <filesystem>
#include <optional>

namespace pelko {

// A game of its own, kept in a folder outside the engine: its C# is built
// into the run directory's Pelko.dll, and its assets stay in the folder's
// assets/. The run directory names the folder in the file "game-folder".
struct GameProject {
    std::filesystem::path folder;

    std::filesystem::path assets() const { return folder / "assets"; }
};

// The game project of the run directory (the working directory), or none
// for the engine's own game. A "game-folder" that can't be read or names no
// folder throws.
std::optional<GameProject> findGameProject();

}  // namespace pelko
