#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace pelko::gui {
class GameInput;
}

namespace pelko::gametests {

// Pumps SDL's events and hands the game's input those of joysticks and pads,
// the only events a test's frames take from SDL: what the virtual pads do.
void deliverPadEvents(gui::GameInput& input);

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
    // Text typed, as SDL's text input gives it, in pieces of whole
    // characters.
    void type(const std::string& text);

    // A pad's button (an SDL game controller button) held, released, or
    // down for the next frame alone, and an axis set: -1 to 1 for a stick,
    // 0 to 1 for a trigger. The pad, 0 to pad_count - 1, is a virtual one,
    // plugged in at its first use along with those before it.
    static constexpr int pad_count = 4;
    void padButton(int pad, int button, bool down);
    void pressPadButton(int pad, int button);
    void padAxis(int pad, int axis, float value);

    // After each stepped frame: the taps of that frame end.
    void frameDone();
    // A fresh scene's input: nothing held, nothing waiting, no pad.
    void forget();

    ~SimulatedInput() { unplugPads(); }
    SimulatedInput(const SimulatedInput&) = delete;
    SimulatedInput& operator=(const SimulatedInput&) = delete;

private:
    struct PadRelease {
        int pad;
        int button;
    };

    SDL_Joystick* plugIn(int pad);
    void unplugPads();

    gui::GameInput& input;
    std::vector<SDL_Event> after_frame;
    std::vector<PadRelease> pad_buttons_after_frame;
    std::vector<SDL_Joystick*> pads;
    float mouse_x = 0.0f;
    float mouse_y = 0.0f;
};

}  // namespace pelko::gametests
