#pragma once

#include <string>

namespace Mono {

// Where a game project's own C# files are: managed stack traces name them by
// the full path the compiler saw, and pelko shows them relative to the
// game's folder instead ("Ship.cs:50"). Empty (pelko's own game): traces are
// shown as they are.
void setGameSourceFolder(const std::string& folder);
const std::string& gameSourceFolder();

// `text` with every file of the game's folder that a stack trace names
// (" in /the/folder/Ship.cs:50") named relative to it (" in Ship.cs:50").
std::string withGameSourcesRelative(std::string text);

}  // namespace Mono
