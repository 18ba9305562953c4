#include "resources/assets.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <string_view>
#include <system_error>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "resources/openAssetFile.h"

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

[[noreturn]] void refuse(const std::string& name, const char* why) {
    PELKO_THROW(UsefulException_, _pelko_format("invalid asset name '%s': %s", 2, name.c_str(), why));
}

// Throws for a name that could reach outside the assets folder or means
// something else on another system.
void checkName(const std::string& name) {
    if (name.empty()) PELKO_THROW(UsefulException_, "invalid asset name '': it is empty");
    if (name.find('\0') != std::string::npos) {
        // The name as far as the NUL: the rest would end the message early.
        const std::string shown = name.substr(0, name.find('\0')) + "\\0...";
        refuse(shown, "it holds a NUL character");
    }
    if (name.find('\\') != std::string::npos) refuse(name, "it holds a backslash; folders are separated by '/'");
    if (name.front() == '/') refuse(name, "it is absolute; names are relative to the game's assets folder");
    std::string_view rest = name;
    while (true) {
        const size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") refuse(name, "it holds '..'");
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
}

bool within(const fs::path& path, const fs::path& folder) {
    const auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end();
}

// The game folder's file `name`, if there is one; throws when the name
// leads out of the folder or names a folder.
std::optional<fs::path> fileInGameFolder(const std::string& name) {
    const GameAssets& assets = gameAssets();
    const fs::path candidate = assets.folder / name;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(candidate, error);
    if (!fs::exists(status)) {
        // Perhaps a folder on the way is a link out of the folder: a name
        // under it must not be looked for in the embedded table either.
        const fs::path parent = fs::weakly_canonical(candidate.parent_path(), error);
        if (!error && !within(parent, assets.resolved))
            refuse(name, "it leads out of the game's assets folder through a symbolic link");
        return std::nullopt;
    }
    const fs::path resolved = fs::canonical(candidate, error);
    if (error) {
        // A link to nothing, which must not point out of the folder either:
        // followed as far as it goes.
        fs::path target = candidate;
        for (int hops = 0; hops < 40 && fs::is_symlink(target, error); ++hops) {
            const fs::path link = fs::read_symlink(target, error);
            if (error) break;
            target = link.is_absolute() ? link : target.parent_path() / link;
        }
        target = fs::weakly_canonical(target, error);
        if (!error && !within(target, assets.resolved))
            refuse(name, "it leads out of the game's assets folder through a symbolic link");
        return std::nullopt;
    }
    if (!within(resolved, assets.resolved))
        refuse(name, "it leads out of the game's assets folder through a symbolic link");
    if (fs::is_directory(resolved, error)) refuse(name, "it is a folder, not a file");
    return resolved;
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
    checkName(name);
    const std::optional<fs::path> file = fileInGameFolder(name);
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
