#pragma once

// What the user sees: the frame pelko presents, the scene with the UI drawn
// over it, read back from the renderer right before SDL shows it. Needs a
// test binary linked with -Wl,--wrap=SDL_RenderPresent and PresentedFrame.cpp,
// so that every present of the code under test passes through the reader.

#include "resources/sprite_pixels.h"

namespace pelko::test {

// Runs one frame of the test host's Engine (support/EngineHost.h) and
// returns what it presented; an empty frame (width 0) if it presented
// nothing.
Frame presentedFrame();

}  // namespace pelko::test
