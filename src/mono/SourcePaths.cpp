/*
 * Holds one process-wide folder, kept without trailing slashes, that later calls strip from stack
 * trace text.
 */
#include "mono/SourcePaths.h"

namespace Mono {

namespace {

std::string& folder() {
    static std::string game_folder;
    return game_folder;
}

}  // namespace

void setGameSourceFolder(const std::string& game_folder) {
    folder() = game_folder;
    while (folder().size() > 1 && folder().back() == '/') folder().pop_back();
}

const std::string& gameSourceFolder() { return folder(); }

std::string withGameSourcesRelative(std::string text) {
    if (folder().empty()) return text;
    const std::string absolute = " in " + folder() + "/";
    // Each search resumes past the 4 characters of " in " just written, so replaced text is not
    // scanned again.
    for (size_t at = text.find(absolute); at != std::string::npos; at = text.find(absolute, at + 4))
        text.replace(at, absolute.size(), " in ");
    return text;
}

}  // namespace Mono
