/*
 * Keeps a game's saves as files under one folder and works out where that folder is. The names
 * given to GameStorage go through checkFileName and fileInFolder before the files they stand for
 * are opened or deleted. A write goes to a staged file, which is synced and then renamed into
 * place; a read loads a whole regular file into memory. gameStorage() shares one instance, built
 * on its first call from the name useGameName stored, so that name has to be set earlier.
 */
#include "storage/GameStorage.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>

#include "common/pelko_format.h"
#include "resources/fileNames.h"

namespace pelko::storage {

namespace {

namespace fs = std::filesystem;

// weakly_canonical resolves links even when the end of the path does not exist yet; if it fails,
// the absolute path stands in. The rules are built anew for each operation, so a folder made or
// relinked in the meantime is resolved as it is now.
resources::NamedFolder rulesOf(const fs::path& folder) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(folder, error);
    if (error) resolved = fs::absolute(folder);
    return {folder, resolved, "storage", "the game's data folder"};
}

// Takes the error as a value because errno can change during clean-up; callers that still have to
// close or unlink save it first.
[[noreturn]] void fail(const char* doing, const std::string& name, int error_number) {
    PELKO_THROW(UsefulException_,
                _pelko_format("can't %s '%s' in the game's data folder: %s", 3, doing, name.c_str(),
                              std::strerror(error_number)));
}

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Closes now, for the error close reports.
    int closeNow() {
        const int result = ::close(fd);
        // Cleared even when close failed, so that the destructor does not close the same number
        // again, which may by then belong to another file.
        fd = -1;
        return result;
    }
};

// Loops because write may take fewer bytes than asked: if 4 of 10 go out, the pointer moves on by
// 4 and 6 remain. A call interrupted by a signal is tried again. On false, errno still holds the
// reason for the caller.
bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Tries HOME if it is absolute, then the user's passwd entry, then falls back to the root folder.
std::string home() {
    if (const char* value = std::getenv("HOME"); value != nullptr && value[0] == '/') return value;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return "/";
}

std::string& runningGameName() {
    static std::string name = "pelko";
    return name;
}

}  // namespace

GameStorage::GameStorage(fs::path folder) : root(std::move(folder)) {}

fs::path GameStorage::pathOf(const std::string& name, bool make_folders) {
    const resources::NamedFolder rules = rulesOf(root);
    resources::checkFileName(name, rules);
    if (make_folders) {
        const fs::path parent = (root / name).parent_path();
        std::error_code error;
        // A folder on the way that leads out is refused before anything is made.
        resources::fileInFolder(name, rules);
        fs::create_directories(parent, error);
        if (error) fail("make the folder for", name, error.value());
    }
    // A name with no file yet gives the plain joined path, so write can create it and read gets
    // ENOENT from open.
    if (const std::optional<fs::path> file = resources::fileInFolder(name, rules)) return *file;
    return root / name;
}

void GameStorage::write(const std::string& name, const void* bytes, size_t size) {
    const fs::path path = pathOf(name, true);
    const fs::path folder = path.parent_path();
    // Hidden and unique, beside the file: the rename stays on one file system.
    std::string staged = (folder / ("." + path.filename().string() + ".new-XXXXXX")).string();
    // mkstemp writes the unique letters over the X's in place, so from here on `staged` holds the
    // real name that rename and unlink need.
    Descriptor file(::mkstemp(staged.data()));
    if (file.fd < 0) fail("write", name, errno);
    // Its argument is evaluated before the call, so errno is captured before close and unlink can
    // overwrite it. It does not return: fail throws.
    const auto abandon = [&](int error_number) {
        file.closeNow();
        ::unlink(staged.c_str());
        fail("write", name, error_number);
    };
    // mkstemp makes the file for its owner alone; a save is as any file made.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file.fd, 0666 & ~mask);
    if (!writeAll(file.fd, static_cast<const unsigned char*>(bytes), size)) abandon(errno);
    // On the disk before it takes the old file's place.
    if (::fsync(file.fd) != 0) abandon(errno);
    // Closed before the rename, so that an error reported only at close still leaves the old file
    // in place.
    if (file.closeNow() != 0) {
        const int error_number = errno;
        ::unlink(staged.c_str());
        fail("write", name, error_number);
    }
    if (::rename(staged.c_str(), path.c_str()) != 0) {
        const int error_number = errno;
        ::unlink(staged.c_str());
        fail("write", name, error_number);
    }
    // The rename itself on the disk.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd < 0 || ::fsync(directory.fd) != 0) fail("write", name, errno);
}

std::vector<unsigned char> GameStorage::read(const std::string& name) {
    const fs::path path = pathOf(name, false);
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO; the regular
    // file check below then refuses it.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0) {
        if (errno == ENOENT)
            PELKO_THROW(FileMissing_,
                        _pelko_format("there is no file '%s' in the game's data folder", 1, name.c_str()));
        fail("read", name, errno);
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) fail("read", name, errno);
    if (!S_ISREG(status.st_mode)) fail("read", name, EINVAL);
    std::vector<unsigned char> bytes;
    // The size is only a hint that saves reallocations. The loop reads until end of file, so a
    // file that grew or shrank since fstat is still read to its actual end.
    bytes.reserve(static_cast<size_t>(status.st_size));
    unsigned char buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("read", name, errno);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

bool GameStorage::exists(const std::string& name) {
    const resources::NamedFolder rules = rulesOf(root);
    resources::checkFileName(name, rules);
    return resources::fileInFolder(name, rules).has_value();
}

bool GameStorage::remove(const std::string& name) {
    const resources::NamedFolder rules = rulesOf(root);
    resources::checkFileName(name, rules);
    if (!resources::fileInFolder(name, rules)) return false;
    // The link itself, when the name is one: its target may be another save.
    if (::unlink((root / name).c_str()) != 0) {
        // The file may vanish between the check above and the unlink; that counts as not being
        // there, not as a failure.
        if (errno == ENOENT) return false;
        fail("delete", name, errno);
    }
    return true;
}

fs::path dataFolderOf(const std::string& game_name) {
    // A relative XDG_DATA_HOME is ignored, as the XDG base
    // directory rules have it.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME=/data a game named demo gets /data/demo; with it unset and
    // HOME=/home/user, /home/user/.local/share/demo.
    const fs::path base = xdg != nullptr && xdg[0] == '/' ? fs::path(xdg) : fs::path(home()) / ".local" / "share";
    return base / game_name;
}

// Has no effect on a storage already built, which keeps the folder worked out at the first
// gameStorage() call.
void useGameName(const std::string& game_name) { runningGameName() = game_name; }

const std::string& gameName() { return runningGameName(); }

GameStorage& gameStorage() {
    // Game threads save too.
    static std::mutex lock;
    static std::unique_ptr<GameStorage> storage;
    const std::lock_guard hold(lock);
    if (!storage) storage = std::make_unique<GameStorage>(dataFolderOf(gameName()));
    std::error_code error;
    // Checked on every call, not just the first, so a folder deleted while the game runs is made
    // again.
    if (!fs::is_directory(storage->folder(), error)) {
        fs::create_directories(storage->folder(), error);
        if (error)
            PELKO_THROW(UsefulException_, _pelko_format("can't make the game's data folder '%s': %s", 2,
                                                         storage->folder().c_str(), error.message().c_str()));
    }
    return *storage;
}

}  // namespace pelko::storage
