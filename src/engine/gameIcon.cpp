/*
 * Loads the game's optional icon into memory, decodes it with SDL_image and gives it to the SDL
 * window; a failure on the way is logged, not passed to the caller.
 */
#include "engine/gameIcon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "common/describeFailure.h"
#include "common/log.h"
#include "resources/assetBytes.h"
#include "resources/assets.h"

namespace pelko {

void useGameIcon(gui::MainWindow& window) {
    constexpr const char* name = "icon.png";
    try {
        if (!resources::assetExists(name)) return;
        const std::vector<unsigned char> bytes = resources::readAssetBytes(name);
        // The 1 has SDL_image close the stream, even when decoding fails. The stream reads `bytes`
        // in place, so the vector must outlive this call.
        SDL_Surface* icon = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (icon == nullptr) {
            logFailure(std::string("pelko: the window keeps its icon: can't decode assets/icon.png: ") + IMG_GetError());
            return;
        }
        SDL_SetWindowIcon(window.sdl_window, icon);
        // SDL keeps its own copy of the pixels, so the surface can go at once.
        SDL_FreeSurface(icon);
    } catch (...) {
        logFailure("pelko: the window keeps its icon: " + messageOfCurrentFailure());
    }
}

}  // namespace pelko
