#include "engine/GameErrorHeadline.h"

namespace pelko {

std::string gameErrorHeadline(const std::string& description, const std::string& game_folder) {
    if (description.empty()) return "";
    // A message may run over lines of its own; the stack starts at its first
    // frame.
    const size_t stack = description.find("\n  at ");
    std::string headline = description.substr(0, stack);
    const std::string in_game = " in " + game_folder + "/";
    const size_t frame = description.find(in_game, stack == std::string::npos ? description.size() : stack);
    if (frame != std::string::npos) {
        const size_t file = frame + in_game.size();
        size_t end = description.find_first_of(" \n", file);
        if (end == std::string::npos) end = description.size();
        headline += "\n  at " + description.substr(file, end - file);
    }
    return headline + "\n\n";
}

}  // namespace pelko
