#pragma once

#include <string>
#include <utility>

namespace pelko {

// The runtime keeps one image per assembly path while any domain has it
// loaded, and hands a new domain the same image for the same path, whatever
// the file holds by now. So while a reload keeps the old code's domain
// alive, the new code loads from copies of the run directory's assemblies
// (with their debug symbols) in a directory of its own, removed once the
// domain that loaded them is gone.

// A directory of copies, removed with it; an empty one is no directory.
class GameCodeCopy {
public:
    GameCodeCopy() = default;
    // A new directory holding copies of the run directory's game assemblies
    // that exist, with their symbol files. Throws when it can't be made.
    static GameCodeCopy make();
    GameCodeCopy(GameCodeCopy&& other) noexcept : directory(std::exchange(other.directory, {})) {}
    GameCodeCopy& operator=(GameCodeCopy&& other) noexcept {
        std::swap(directory, other.directory);
        return *this;
    }
    GameCodeCopy(const GameCodeCopy&) = delete;
    GameCodeCopy& operator=(const GameCodeCopy&) = delete;
    ~GameCodeCopy() { remove(); }

    // Where `file` of the game's code is loaded from.
    std::string pathOf(const char* file) const { return directory.empty() ? file : directory + "/" + file; }
    void remove() noexcept;

private:
    std::string directory;
};

}  // namespace pelko
