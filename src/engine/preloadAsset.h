#pragma once

#include <string>

namespace pelko {

class Engine;

// Decodes the asset `name` now, by the kind its extension names: an image
// into a texture (once the window is open; before, only the name is
// checked), a TrueType font, a sound. Throws what its first use would, and
// for a name of no such kind.
void preloadAsset(Engine& engine, const std::string& name);

}  // namespace pelko
