/*
 * Turns SDL's controller events and polled axes into state that a frame can query by slot. Device
 * events open and close pads in a fixed array, where a null controller marks a free slot; button
 * events find their pad by SDL instance id and collect presses and releases. beginFrame then moves
 * those into the flags the queries read and samples the axes, so a frame's events have to come
 * before it. Queries by slot go through connected, which answers null for a bad or empty slot.
 */
#include "gui/Gamepads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelko::gui {

namespace {

// SDL's -32768 to 32767, through the dead zone.
float stick(Sint16 raw) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    const float value = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float magnitude = std::fabs(value);
    if (magnitude <= Gamepads::dead_zone) return 0.0f;
    // Rescaled so that the value grows from 0 at the dead zone's edge instead of jumping to 0.15:
    // a raw 16384 is about 0.5, which gives (0.5 - 0.15) / 0.85, about 0.41.
    return std::copysign((magnitude - Gamepads::dead_zone) / (1.0f - Gamepads::dead_zone), value);
}

}  // namespace

Gamepads::~Gamepads() { closeAll(); }

// The source is left with empty slots, so its destructor closes nothing.
Gamepads::Gamepads(Gamepads&& other) noexcept : pads(std::exchange(other.pads, {})) {}

Gamepads& Gamepads::operator=(Gamepads&& other) noexcept {
    // Moving onto itself would otherwise close the pads it is meant to keep.
    if (this != &other) {
        closeAll();
        pads = std::exchange(other.pads, {});
    }
    return *this;
}

void Gamepads::closeAll() {
    for (Pad& pad : pads) {
        if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
        pad = Pad{};
    }
}

Gamepads::Pad* Gamepads::padOf(SDL_JoystickID instance) {
    for (Pad& pad : pads)
        if (pad.controller != nullptr && pad.instance == instance) return &pad;
    return nullptr;
}

const Gamepads::Pad* Gamepads::connected(int slot) const {
    if (slot < 0 || slot >= slot_count || pads[slot].controller == nullptr) return nullptr;
    return &pads[slot];
}

void Gamepads::open(int device_index) {
    // SDL sends an added event again for a pad it already told of when
    // its mapping changes.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device_index);
    if (padOf(instance) != nullptr) return;
    const auto free = std::find_if(pads.begin(), pads.end(), [](const Pad& pad) { return pad.controller == nullptr; });
    // A ninth pad waits for a slot: it is opened when it is plugged in again.
    if (free == pads.end()) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) return;
    *free = Pad{};
    free->controller = controller;
    // Kept because later events name the pad by instance id, while a device index can change as
    // pads come and go.
    free->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

void Gamepads::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad `which` is a device index; in the other events handled here it is
            // an instance id.
            open(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (Pad* pad = padOf(event.cdevice.which)) {
                SDL_GameControllerClose(pad->controller);
                *pad = Pad{};
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = padOf(event.cbutton.which);
            if (pad == nullptr || event.cbutton.button >= button_count) return;
            Button& button = pad->buttons[event.cbutton.button];
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                // Only a change of state counts. A tap that starts and ends between two frames
                // leaves both flags set, so the frame still sees it though `down` is false again.
                if (!button.down) button.pressed_since_frame = true;
                button.down = true;
            } else {
                if (button.down) button.released_since_frame = true;
                button.down = false;
            }
            return;
        }
        default:
            return;
    }
}

void Gamepads::beginFrame() {
    for (Pad& pad : pads) {
        if (pad.controller == nullptr) continue;
        for (Button& button : pad.buttons) {
            // Each press or release is handed to exactly one frame, then cleared for the next.
            button.pressed_in_frame = button.pressed_since_frame;
            button.released_in_frame = button.released_since_frame;
            button.pressed_since_frame = button.released_since_frame = false;
        }
        for (int axis = 0; axis < axis_count; ++axis) {
            const Sint16 raw = SDL_GameControllerGetAxis(pad.controller, static_cast<SDL_GameControllerAxis>(axis));
            pad.axes[axis] = stick(raw);
        }
    }
}

int Gamepads::count() const {
    return static_cast<int>(
        std::count_if(pads.begin(), pads.end(), [](const Pad& pad) { return pad.controller != nullptr; }));
}

bool Gamepads::isConnected(int slot) const { return connected(slot) != nullptr; }

std::string Gamepads::name(int slot) const {
    const Pad* pad = connected(slot);
    const char* name = pad == nullptr ? nullptr : SDL_GameControllerName(pad->controller);
    // A std::string must not be built from a null pointer, and SDL may have no name for the pad.
    return name == nullptr ? std::string() : std::string(name);
}

bool Gamepads::isButtonDown(int slot, int button) const {
    const Pad* pad = connected(slot);
    // `down` follows the events directly and is not settled by beginFrame.
    return pad != nullptr && button >= 0 && button < button_count && pad->buttons[button].down;
}

bool Gamepads::wasButtonPressed(int slot, int button) const {
    const Pad* pad = connected(slot);
    return pad != nullptr && button >= 0 && button < button_count && pad->buttons[button].pressed_in_frame;
}

bool Gamepads::wasButtonReleased(int slot, int button) const {
    const Pad* pad = connected(slot);
    return pad != nullptr && button >= 0 && button < button_count && pad->buttons[button].released_in_frame;
}

float Gamepads::axis(int slot, int axis) const {
    const Pad* pad = connected(slot);
    if (pad == nullptr || axis < 0 || axis >= axis_count) return 0.0f;
    return pad->axes[axis];
}

bool Gamepads::rumble(int slot, float low, float high, Uint32 milliseconds) const {
    const Pad* pad = connected(slot);
    if (pad == nullptr) return false;
    const auto strength = [](float share) {
        // NaN is replaced first, since clamp would let it through to lround. A share of 0.5 gives
        // 32767.5, rounded to 32768.
        return static_cast<Uint16>(std::lround(std::clamp(std::isnan(share) ? 0.0f : share, 0.0f, 1.0f) * 65535.0f));
    };
    return SDL_GameControllerRumble(pad->controller, strength(low), strength(high), milliseconds) == 0;
}

}  // namespace pelko::gui
