/*
 * Fills a temporary directory with the game's assemblies and deletes it again. The object from
 * make() owns the directory until remove() runs, from its destructor at the latest.
 */
#include "engine/GameCodeCopies.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "game/GameAssemblies.h"

namespace pelko {

namespace fs = std::filesystem;

GameCodeCopy GameCodeCopy::make() {
    std::string pattern = (fs::temp_directory_path() / "pelko-code-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so `pattern` is the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        PELKO_THROW(UsefulException_, _pelko_format("can't make a directory for the new game code '%s'", 1,
                                                    pattern.c_str()));
    GameCodeCopy copy;
    // Owned before the first copy, so a throw below removes the half-filled directory.
    copy.directory = pattern;
    std::error_code failed;
    for (const char* file : game::game_assembly_files) {
        for (const std::string& name : {std::string(file), std::string(file) + ".mdb"}) {
            if (!fs::exists(name)) continue;
            fs::copy_file(name, fs::path(pattern) / name, failed);
            if (failed)
                PELKO_THROW(UsefulException_, _pelko_format("can't copy '%s' for the new game code: %s", 2,
                                                            name.c_str(), failed.message().c_str()));
        }
    }
    return copy;
}

void GameCodeCopy::remove() noexcept {
    if (directory.empty()) return;
    std::error_code ignored;
    // The path is emptied first, which makes a second call, or the destructor after it, do
    // nothing.
    fs::remove_all(std::exchange(directory, {}), ignored);
}

}  // namespace pelko
