/*
 * Decides from marker files in the current directory whether there is a game to run, and under
 * which name. A "game-folder" file wins and points to a project elsewhere; otherwise
 * "game-package" makes the current directory itself the shipped game. With neither, there is no
 * project, while a marker that exists but can't be used throws.
 */
#include "engine/GameProject.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko {

namespace {

// The game's name from a shipped game's "game-package": one line, a name
// that can stand as a folder's.
GameProject shippedGame(const char* marker) {
    std::ifstream file(marker);
    std::string name;
    // An empty file fails here, while a blank first line reads as an empty name and is refused
    // below.
    if (!file || !std::getline(file, name))
        PELKO_THROW(UsefulException_, _pelko_format("can't read the game's name from '%s'", 1, marker));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        PELKO_THROW(UsefulException_,
                    _pelko_format("the game's name '%s' (named in '%s') can't name a folder", 2, name.c_str(), marker));
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't find the shipped game's folder: %s", 1, error.message().c_str()));
    return GameProject{folder, name, true};
}

}  // namespace

bool debugUiWanted() {
    // Exactly "1" counts; unset, empty or "true" gives false. The null test comes first because a
    // string_view can't be made from null.
    const char* value = std::getenv("PELKO_DEBUG");
    return value != nullptr && std::string_view(value) == "1";
}

std::optional<GameProject> findGameProject() {
    constexpr const char* marker = "game-folder";
    constexpr const char* package_marker = "game-package";
    std::error_code error;
    // With the error code, a failed lookup counts as an absent marker instead of throwing.
    if (!std::filesystem::exists(marker, error)) {
        if (std::filesystem::exists(package_marker, error)) return shippedGame(package_marker);
        return std::nullopt;
    }

    std::ifstream file(marker);
    std::string folder;
    if (!file || !std::getline(file, folder))
        PELKO_THROW(UsefulException_, _pelko_format("can't read the game's folder from '%s'", 1, marker));
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        PELKO_THROW(UsefulException_,
                    _pelko_format("the game's folder '%s' (named in '%s') is no folder", 2, folder.c_str(), marker));
    // A trailing slash leaves a path without a filename: "games/ship/" is cut to "games/ship",
    // giving the name "ship". The folder itself is returned as written in the marker.
    std::filesystem::path named = std::filesystem::path(folder).lexically_normal();
    if (!named.has_filename()) named = named.parent_path();
    return GameProject{folder, named.filename().string(), false};
}

}  // namespace pelko
