/*
 * Feeds scripted input to the game's input handler. Keys, mouse and text become SDL events handed
 * over directly, without SDL's queue; pads are SDL virtual joysticks, whose events arrive through
 * deliverPadEvents(). A press sends its down at once and stores its release for frameDone(), so it
 * lasts for the frame stepped in between. forget() drops stored releases and unplugs the pads,
 * leaving nothing for the next test.
 */
#include "gametests/SimulatedInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "gui/GameInput.h"

namespace pelko::gametests {

namespace {

SDL_Event keyEvent(Uint32 type, int scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The key code is looked up from the scancode in SDL's current layout, so the two agree for
    // code that reads either.
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    return event;
}

SDL_Event buttonEvent(Uint32 type, int button, float x, float y) {
    // The game's button numbers, in SDL's: left, right, middle.
    static constexpr std::array<Uint8, 3> sdl_buttons{SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    SDL_Event event{};
    event.type = type;
    // at() throws for a button outside 0 to 2; a negative one becomes a huge index and is refused
    // as well.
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
    // Held back until the frame is over: sent now, the key would be up again before the frame ran.
    after_frame.push_back(keyEvent(SDL_KEYUP, scancode));
}

void SimulatedInput::moveMouse(float x, float y) {
    // Kept with its fraction, while the event's whole pixels cut it off: 10.7 is sent as 10.
    mouse_x = x;
    mouse_y = y;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Sint32>(x);
    event.motion.y = static_cast<Sint32>(y);
    input.handleEvent(event);
}

void SimulatedInput::clickMouse(int button, float x, float y) {
    // The pointer gets there first, so the game has the new position when the button goes down.
    moveMouse(x, y);
    input.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, button, x, y));
    after_frame.push_back(buttonEvent(SDL_MOUSEBUTTONUP, button, x, y));
}

void SimulatedInput::type(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // An SDL text event has a small fixed buffer, and one byte is kept for the closing NUL, so
    // longer text goes out as several events.
    constexpr size_t room = sizeof event.text.text - 1;
    for (size_t start = 0; start < text.size();) {
        // When the cut falls on the second byte of a character, the end moves back one byte and
        // the next event begins with that whole character.
        size_t end = std::min(text.size(), start + room);
        // Not inside a character: back to the start of the one cut.
        while (end < text.size() && end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // Wipes the piece before, which may have been longer, and leaves a NUL after this one.
        std::memset(event.text.text, 0, sizeof event.text.text);
        std::memcpy(event.text.text, text.data() + start, end - start);
        input.handleEvent(event);
        start = end;
    }
}

// Takes just the joystick and controller events from the queue and leaves the others there.
// Pumping first makes SDL turn the pads' changed state into events.
void deliverPadEvents(gui::GameInput& input) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) == 1)
        input.handleEvent(event);
}

// Plugs in every pad up to the one asked for: pad 2 with none attached makes pads 0, 1 and 2, so
// the index matches the order of arrival. Null when SDL can't attach or open one; those already
// plugged in stay.
SDL_Joystick* SimulatedInput::plugIn(int pad) {
    while (static_cast<int>(pads.size()) <= pad) {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "pelko's test pad";
        const int device = SDL_JoystickAttachVirtualEx(&description);
        SDL_Joystick* joystick = device < 0 ? nullptr : SDL_JoystickOpen(device);
        if (joystick == nullptr) return nullptr;
        pads.push_back(joystick);
        // The game's pads learn of it now, before its buttons move: it
        // takes the next slot.
        deliverPadEvents(input);
    }
    return pads[static_cast<size_t>(pad)];
}

void SimulatedInput::padButton(int pad, int button, bool down) {
    if (SDL_Joystick* joystick = plugIn(pad)) SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
}

void SimulatedInput::pressPadButton(int pad, int button) {
    padButton(pad, button, true);
    // Stored as numbers rather than as an event, because a pad's release is a change of the
    // joystick's state, from which SDL makes the event.
    pad_buttons_after_frame.push_back({pad, button});
}

void SimulatedInput::padAxis(int pad, int axis, float value) {
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Triggers go from 0 to 1 and sticks from -1 to 1. A trigger at 0 becomes -32768 and at 1
    // becomes 32767; a stick at -1 becomes -32767 and rests at 0.
    const float low = trigger ? 0.0f : -1.0f;
    const float clamped = std::clamp(value, low, 1.0f);
    // Triggers travel over the raw axis' whole range, from its lowest.
    const float raw = trigger ? clamped * 65535.0f - 32768.0f : clamped * 32767.0f;
    if (SDL_Joystick* joystick = plugIn(pad))
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(std::lround(std::clamp(raw, -32768.0f, 32767.0f))));
}

void SimulatedInput::unplugPads() {
    for (SDL_Joystick* joystick : pads) {
        // Read before closing, as the joystick can't be asked afterwards. Detaching needs a device
        // index, which shifts as pads go, so each pad is found again by its instance.
        const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == instance) SDL_JoystickDetachVirtual(index);
    }
    pads.clear();
}

void SimulatedInput::forget() {
    after_frame.clear();
    // A release left here would plug its pad in again at the next frameDone(), through
    // padButton().
    pad_buttons_after_frame.clear();
    unplugPads();
}

void SimulatedInput::frameDone() {
    for (const SDL_Event& event : after_frame) input.handleEvent(event);
    after_frame.clear();
    for (const PadRelease& release : pad_buttons_after_frame) padButton(release.pad, release.button, false);
    pad_buttons_after_frame.clear();
}

}  // namespace pelko::gametests
