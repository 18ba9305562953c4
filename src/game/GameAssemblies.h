#pragma once

namespace pelko::game {

// The game's code in a run directory: pelko's C# API, and beside it, for a
// game project, the game's own assembly, which references the API. Both are
// loaded into the game's domain, and a new build of either reloads it.
inline constexpr const char* api_assembly_file = "Pelko.dll";
inline constexpr const char* game_assembly_file = "Game.dll";
inline constexpr const char* game_assembly_files[] = {api_assembly_file, game_assembly_file};

}  // namespace pelko::game
