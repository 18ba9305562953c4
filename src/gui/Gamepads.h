#pragma once

#include <SDL.h>

#include <array>
#include <string>

namespace pelko::gui {

// The game's gamepads, through SDL's game controller API: any pad SDL has a
// mapping for, with the buttons and axes of an Xbox pad wherever they sit on
// the device. A pad takes the lowest free slot when it is plugged in (or
// when SDL starts, for those plugged in already) and keeps it until it is
// unplugged, so that a player keeps their number while others come and go.
//
// Events arrive through handleEvent; beginFrame settles what the frame's
// updates read, as GameInput does for the keys. The UI never takes a pad.
class Gamepads {
public:
    static constexpr int slot_count = 8;
    static constexpr int button_count = SDL_CONTROLLER_BUTTON_MAX;
    static constexpr int axis_count = SDL_CONTROLLER_AXIS_MAX;
    // Sticks read 0 within this share of their travel from the centre, and
    // from there on the rest of the travel is spread over 0 to 1.
    static constexpr float dead_zone = 0.15f;

    Gamepads() = default;
    ~Gamepads();
    // The pads go with a move; a copy would close them twice.
    Gamepads(Gamepads&& other) noexcept;
    Gamepads& operator=(Gamepads&& other) noexcept;

    void handleEvent(const SDL_Event& event);
    void beginFrame();
    // Lets go of every pad, before SDL goes.
    void closeAll();

    int count() const;
    // Out-of-range slots, buttons and axes are never connected, down or
    // moved.
    bool isConnected(int slot) const;
    std::string name(int slot) const;
    bool isButtonDown(int slot, int button) const;
    // Went down, or up, since the previous updated frame.
    bool wasButtonPressed(int slot, int button) const;
    bool wasButtonReleased(int slot, int button) const;
    // Sticks -1 to 1 (y down, as on screen), triggers 0 to 1, with the dead
    // zone applied.
    float axis(int slot, int axis) const;
    // Starts the pad's rumble motors at strengths 0 to 1 for `milliseconds`
    // (0 stops them); false when the pad can't rumble or isn't there.
    bool rumble(int slot, float low, float high, Uint32 milliseconds) const;

private:
    struct Button {
        bool down = false;
        bool pressed_since_frame = false;
        bool released_since_frame = false;
        bool pressed_in_frame = false;
        bool released_in_frame = false;
    };
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
        std::array<Button, button_count> buttons{};
        std::array<float, axis_count> axes{};
    };

    Pad* padOf(SDL_JoystickID instance);
    const Pad* connected(int slot) const;
    void open(int device_index);

    std::array<Pad, slot_count> pads{};
};

}  // namespace pelko::gui
