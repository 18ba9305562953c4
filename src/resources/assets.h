#pragma once

// The one way an asset is found by its name: a game project's own assets/
// folder on disk first, then the engine's embedded table. Every kind of
// asset (images, fonts, sounds) is looked up here.

#include <filesystem>
#include <functional>
#include <string>

#include "resources/resources.h"

namespace pelko::resources {

// The folder a game project keeps its assets in; names are looked up there
// before the embedded table from now on. An empty path looks up the
// embedded table alone, as without a game project.
void useGameAssets(const std::filesystem::path& folder);

// The asset called `name`. Without a game folder this is getResource(name).
// With one the name must be relative and '/'-separated, and must not be
// empty, absolute, hold a "..", a backslash or a NUL, nor lead out of the
// folder through a symbolic link; each of those throws saying why. A file
// of that name in the folder wins over an embedded resource of the same
// name; a name found in neither throws "can't find resource '...'". The
// reference stays valid until the process exits.
const Resource& findAsset(const std::string& name);

// Throws resources::InvalidFileName_ for a name the rules above refuse,
// whether or not there is a game folder.
void checkAssetName(const std::string& name);

// Whether findAsset(name) finds a file or an embedded resource; throws as it
// does for a refused name.
bool assetExists(const std::string& name);

// Calls `changed` with the name of every asset found in the game's folder
// whose file has changed (or gone) since it was last found, and from then
// on counts it as found as it is now. A stat per such asset; nothing
// without a game folder.
void forEachChangedGameAsset(const std::function<void(const std::string&)>& changed);

}  // namespace pelko::resources
