#pragma once

#include <SDL.h>

#include <vector>

namespace pelko::gui {
class GameInput;
}

namespace pelko::gametests {

// Input that a game test gives the game, as the window's own events: each
// becomes the SDL event a real key or mouse would have sent, handed to the
// game's input as the window hands it real ones, so the game reads it the
// same way.
class SimulatedInput {
public:
    explicit SimulatedInput(gui::GameInput& input) : input(input) {}

    void holdKey(int scancode);
    void releaseKey(int scancode);
    // Down for the next frame, released after it.
    void pressKey(int scancode);
    void moveMouse(float x, float y);
    // The pointer to (x, y) and button 0, 1 or 2 (left, right, middle) down
    // for the next frame, released after it.
    void clickMouse(int button, float x, float y);

    // After each stepped frame: the taps of that frame end.
    void frameDone();
    // A fresh scene's input: nothing held, nothing waiting.
    void forget() { after_frame.clear(); }

private:
    gui::GameInput& input;
    std::vector<SDL_Event> after_frame;
    float mouse_x = 0.0f;
    float mouse_y = 0.0f;
};

}  // namespace pelko::gametests
