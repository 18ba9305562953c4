#pragma once

// The rules for the names a game gives its own files, shared by its assets
// and its saved data: a name is relative and '/'-separated, and must not be
// empty, absolute, hold a "..", a backslash or a NUL, nor lead out of its
// folder through a symbolic link.

#include <filesystem>
#include <optional>
#include <string>

#include "common/UsefulException.h"

namespace pelko::resources {

// A name refused by the rules; the message says why.
class InvalidFileName_ : public UsefulException_ {
public:
    using UsefulException_::UsefulException_;
};

// A folder that names are looked up in, and the words its refusals use.
struct NamedFolder {
    std::filesystem::path folder;
    // The folder with its links resolved, which every file must stay in.
    std::filesystem::path resolved;
    // "asset" in "invalid asset name '...'".
    const char* kind;
    // "the game's assets folder" in "... relative to the game's assets folder".
    const char* description;
};

// Throws InvalidFileName_ for a name that could reach outside a folder or
// means something else on another system. Touches no file.
void checkFileName(const std::string& name, const NamedFolder& rules);

// The folder's file `name` resolved, if there is one; nothing when there is
// no such file. Throws InvalidFileName_ when the name leads out of the
// folder (through a link, even one to nothing) or names a folder.
std::optional<std::filesystem::path> fileInFolder(const std::string& name, const NamedFolder& rules);

// True when `path` lies in `folder` (both resolved).
bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace pelko::resources
