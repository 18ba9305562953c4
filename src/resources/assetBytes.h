#pragma once

#include <string>
#include <vector>

namespace pelko::resources {

// The whole of the asset `name`, found as textures are ("can't find resource
// '...'" when there is none). For the decoders that keep reading their file
// after they open it (fonts, music), which need the bytes to stay put.
std::vector<unsigned char> readAssetBytes(const std::string& name);

}  // namespace pelko::resources
