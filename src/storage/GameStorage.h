#pragma once

// A game's saved data: files in its data folder, named as assets are, each
// written whole or not at all.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/UsefulException.h"

namespace pelko::storage {

// A file asked for that isn't there.
class FileMissing_ : public UsefulException_ {
public:
    using UsefulException_::UsefulException_;
};

// The files of one folder. Names follow the asset names' rules and may hold
// folders ("saves/slot1.dat"), which a write makes. Refused names throw
// resources::InvalidFileName_; a failure of the file system throws
// UsefulException_ with the system's reason.
class GameStorage {
public:
    explicit GameStorage(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return root; }

    // Replaces the file `name` with `bytes` so that, whenever the process or
    // the machine stops, the file holds either its old bytes or the new ones
    // whole: the bytes go to a new file beside it, which is flushed to the
    // disk and renamed over the old one. A failed write leaves the old file.
    void write(const std::string& name, const void* bytes, size_t size);
    // The whole of the file; FileMissing_ when there is none.
    std::vector<unsigned char> read(const std::string& name);
    bool exists(const std::string& name);
    // False when there was no such file.
    bool remove(const std::string& name);

private:
    // The file's path, checked against the rules; made folders on the way
    // when `make_folders` is set.
    std::filesystem::path pathOf(const std::string& name, bool make_folders);

    std::filesystem::path root;
};

// The data folder of the game called `game_name`: $XDG_DATA_HOME/<name>/ when
// that is an absolute path, else ~/.local/share/<name>/. Not made here.
std::filesystem::path dataFolderOf(const std::string& game_name);

// The running game's name, which names its data folder; set once at
// start-up, before any game code runs.
void useGameName(const std::string& game_name);
const std::string& gameName();

// The running game's storage, its folder made on first use.
GameStorage& gameStorage();

}  // namespace pelko::storage
