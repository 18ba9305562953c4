/*
 * Both constructors copy SDL's error text into the base's message first, since the initializer
 * list runs before the body that clears that text.
 */
#include "common/SDLException.h"

#include <SDL.h>

namespace pelko::gui {

SDLException_::SDLException_(const std::string& file, const std::string& function, int line)
    : UsefulException_(std::string("SDLException: ") + SDL_GetError(), file, function, line) {
    SDL_ClearError();
}

IMGException_::IMGException_(const std::string& file, const std::string& function, int line)
    : UsefulException_(std::string("IMGException: ") + SDL_GetError(), file, function, line) {
    SDL_ClearError();
}

}  // namespace pelko::gui
