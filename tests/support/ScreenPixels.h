#pragma once

// What the X server shows of a window: the frame last presented, with the UI
// over it, as a person looking at the screen sees it.

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pelko::test {

// The colour of pixel (x, y) of the window on screen; alpha 0 if it can't be
// read (no X11 window, a spot outside it).
inline SDL_Color screenPixel(SDL_Window* window, int x, int y) {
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
