#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <string>

namespace pelko::resources {

// The regular file at `path`, the game's asset `name`, as a stream that
// reads it from the descriptor opened here. The open does not wait: what
// stands at the path is checked after it is opened, so a FIFO or a device
// put in the file's place is refused ("can't open asset '...': it is not a
// regular file") instead of blocking the frame for good.
std::unique_ptr<std::istream> openAssetFile(const std::filesystem::path& path, const std::string& name);

}  // namespace pelko::resources
