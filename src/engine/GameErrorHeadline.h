#pragma once

#include <string>

namespace pelko {

// For a game project, the first lines of "ERROR": what the game's own code
// did, ahead of the engine's report. The managed exception's type and
// message (the first line of its description), then where in the game's own
// files it was thrown, relative to `game_folder` ("  at Ship.cs:50"), and an
// empty line. Empty when there is no managed exception.
std::string gameErrorHeadline(const std::string& description, const std::string& game_folder);

}  // namespace pelko
