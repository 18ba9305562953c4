#include "gametests/SimulatedInput.h"

#include <array>

#include "gui/GameInput.h"

namespace pelko::gametests {

namespace {

SDL_Event keyEvent(Uint32 type, int scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    return event;
}

SDL_Event buttonEvent(Uint32 type, int button, float x, float y) {
    // The game's button numbers, in SDL's: left, right, middle.
    static constexpr std::array<Uint8, 3> sdl_buttons{SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    SDL_Event event{};
    event.type = type;
    event.button.button = sdl_buttons.at(static_cast<size_t>(button));
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(x);
    event.button.y = static_cast<Sint32>(y);
    return event;
}

}  // namespace

void SimulatedInput::holdKey(int scancode) { input.handleEvent(keyEvent(SDL_KEYDOWN, scancode)); }

void SimulatedInput::releaseKey(int scancode) { input.handleEvent(keyEvent(SDL_KEYUP, scancode)); }

void SimulatedInput::pressKey(int scancode) {
    holdKey(scancode);
    after_frame.push_back(keyEvent(SDL_KEYUP, scancode));
}

void SimulatedInput::moveMouse(float x, float y) {
    mouse_x = x;
    mouse_y = y;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Sint32>(x);
    event.motion.y = static_cast<Sint32>(y);
    input.handleEvent(event);
}

void SimulatedInput::clickMouse(int button, float x, float y) {
    moveMouse(x, y);
    input.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, button, x, y));
    after_frame.push_back(buttonEvent(SDL_MOUSEBUTTONUP, button, x, y));
}

void SimulatedInput::frameDone() {
    for (const SDL_Event& event : after_frame) input.handleEvent(event);
    after_frame.clear();
}

}  // namespace pelko::gametests
