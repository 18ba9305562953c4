#include "support/ScreenPixels.h"

// Xlib's headers define Bool, Status and friends as macros: they stay in
// this file.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pelko::test {

SDL_Color screenPixel(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0, 0, 0};
    Display* display = info.info.x11.display;
    // The present went out on this connection; after the round trip the
    // server has drawn it.
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return {0, 0, 0, 0};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel), 255};
}

}  // namespace pelko::test
