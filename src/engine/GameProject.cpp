#include "engine/GameProject.h"

#include <fstream>
#include <string>
#include <system_error>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko {

std::optional<GameProject> findGameProject() {
    constexpr const char* marker = "game-folder";
    std::error_code error;
    if (!std::filesystem::exists(marker, error)) return std::nullopt;

    std::ifstream file(marker);
    std::string folder;
    if (!file || !std::getline(file, folder))
        PELKO_THROW(UsefulException_, _pelko_format("can't read the game's folder from '%s'", 1, marker));
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        PELKO_THROW(UsefulException_,
                    _pelko_format("the game's folder '%s' (named in '%s') is no folder", 2, folder.c_str(), marker));
    return GameProject{folder};
}

}  // namespace pelko
