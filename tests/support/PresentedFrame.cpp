#include "support/PresentedFrame.h"

#include <SDL.h>

#include "support/EngineHost.h"

namespace {

bool read_next_present = false;
pelko::test::Frame presented;

}  // namespace

// The linker's --wrap sends the code under test here and names SDL's own
// function __real_SDL_RenderPresent.
extern "C" void __real_SDL_RenderPresent(SDL_Renderer* renderer);
extern "C" void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    if (read_next_present) {
        presented = pelko::test::readFrame(renderer);
        read_next_present = false;
    }
    __real_SDL_RenderPresent(renderer);
}

namespace pelko::test {

Frame presentedFrame() {
    presented = Frame{};
    read_next_present = true;
    frames(1);
    read_next_present = false;
    return presented;
}

}  // namespace pelko::test
