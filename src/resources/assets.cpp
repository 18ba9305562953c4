#include "resources/assets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <system_error>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "resources/openAssetFile.h"
#include "resources/fileNames.h"

namespace pelko::resources {

namespace {

namespace fs = std::filesystem;

// The game's assets folder as given and resolved; empty for none.
struct GameAssets {
    fs::path folder;
    fs::path resolved;
};

GameAssets& gameAssets() {
    static GameAssets assets;
    return assets;
}

// Files found in the game folder, by name. A node map: the references
// handed out stay valid as the map grows.
std::map<std::string, Resource>& diskAssets() {
    static auto* assets = new std::map<std::string, Resource>();
    return *assets;
}

// What a disk asset's file was when it was last found: a change of any of
// these is a new version of the asset.
struct FileStamp {
    fs::path path;
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified_ns = 0;
};

FileStamp stampOf(fs::path path) {
    FileStamp stamp{std::move(path)};
    struct stat status {};
    if (stat(stamp.path.c_str(), &status) != 0) return stamp;
    stamp.exists = true;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified_ns = static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return stamp;
}

std::map<std::string, FileStamp>& diskStamps() {
    static auto* stamps = new std::map<std::string, FileStamp>();
    return *stamps;
}

// The game's assets folder and how its refusals read.
NamedFolder assetRules() {
    const GameAssets& assets = gameAssets();
    return {assets.folder, assets.resolved, "asset", "the game's assets folder"};
}

}  // namespace

void useGameAssets(const fs::path& folder) {
    GameAssets& assets = gameAssets();
    assets.folder = folder;
    std::error_code error;
    assets.resolved = folder.empty() ? fs::path() : fs::weakly_canonical(folder, error);
    if (error) assets.resolved = fs::absolute(folder);
    diskAssets().clear();
    diskStamps().clear();
}

const Resource& findAsset(const std::string& name) {
    if (gameAssets().folder.empty()) return getResource(name);
    const NamedFolder rules = assetRules();
    checkFileName(name, rules);
    const std::optional<fs::path> file = fileInFolder(name, rules);
    if (!file) return getResource(name);

    std::error_code error;
    const uintmax_t size = fs::file_size(*file, error);
    if (error)
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't read asset '%s': %s", 2, name.c_str(), error.message().c_str()));
    auto factory = [path = *file, name]() { return openAssetFile(path, name); };
    diskStamps().insert_or_assign(name, stampOf(*file));
    // Looked up again each time: the file may have changed since.
    auto& assets = diskAssets();
    if (const auto found = assets.find(name); found != assets.end()) {
        found->second.size = size;
        found->second.openStream = std::move(factory);
        return found->second;
    }
    return assets.emplace(name, Resource(name, size, std::move(factory))).first->second;
}

void checkAssetName(const std::string& name) { checkFileName(name, assetRules()); }

bool assetExists(const std::string& name) {
    if (!gameAssets().folder.empty()) {
        const NamedFolder rules = assetRules();
        checkFileName(name, rules);
        if (fileInFolder(name, rules)) return true;
    }
    return hasResource(name);
}

void forEachChangedGameAsset(const std::function<void(const std::string&)>& changed) {
    for (auto& [name, stamp] : diskStamps()) {
        struct stat status {};
        const bool exists = stat(stamp.path.c_str(), &status) == 0;
        const int64_t modified_ns =
            exists ? static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec : 0;
        if (exists == stamp.exists && (!exists || (status.st_ino == stamp.inode && status.st_size == stamp.size &&
                                                   modified_ns == stamp.modified_ns)))
            continue;
        stamp.exists = exists;
        stamp.inode = exists ? status.st_ino : 0;
        stamp.size = exists ? status.st_size : 0;
        stamp.modified_ns = modified_ns;
        changed(name);
    }
}

}  // namespace pelko::resources
