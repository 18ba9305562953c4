#pragma once

#include "common/UsefulException.h"

namespace pelko::gui {

// Carries SDL's current error text ("SDLException: ...") and clears it, so a
// later failure never reports a stale text.
class SDLException_ : public UsefulException_ {
public:
    SDLException_(const std::string& file, const std::string& function, int line);
};

// The same for SDL_image, which reports through SDL's error text too.
class IMGException_ : public UsefulException_ {
public:
    IMGException_(const std::string& file, const std::string& function, int line);
};

}  // namespace pelko::gui
