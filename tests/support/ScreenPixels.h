#pragma once

// What the X server shows of a window: the frame last presented, with the UI
// over it, as a person looking at the screen sees it.

#include <SDL.h>

namespace pelko::test {

// The colour of pixel (x, y) of the window on screen; alpha 0 if it can't be
// read (no X11 window, a spot outside it).
SDL_Color screenPixel(SDL_Window* window, int x, int y);

}  // namespace pelko::test
