/*
 * Sorts an asset name by its extension and hands it to the engine's textures, fonts or audio to
 * load ahead of use. The file's contents play no part in the choice, and a name that matches no
 * list throws.
 */
#include "engine/preloadAsset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "engine/Engine.h"
#include "resources/assets.h"

namespace pelko {

namespace {

// `name` comes by value because it is lowercased in place: "Hero.PNG" matches ".png". The
// extensions themselves must be given in lower case.
bool endsWithOneOf(std::string name, std::initializer_list<std::string_view> extensions) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of non-ASCII names can be.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](std::string_view extension) { return name.ends_with(extension); });
}

}  // namespace

void preloadAsset(Engine& engine, const std::string& name) {
    if (endsWithOneOf(name, {".png", ".jpg", ".jpeg", ".bmp", ".gif", ".tga", ".webp"})) {
        SDL_Renderer* renderer = engine.sprites.currentRenderer();
        if (renderer == nullptr) {
            resources::findAsset(name);
        } else {
            engine.textures.getOrCreate(name, renderer);
        }
    } else if (endsWithOneOf(name, {".ttf", ".otf"})) {
        engine.fonts.preload(name);
    } else if (endsWithOneOf(name, {".wav", ".ogg"})) {
        engine.audio.preload(name);
    } else {
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't preload '%s': it is named as no image, font or sound", 1, name.c_str()));
    }
}

}  // namespace pelko
