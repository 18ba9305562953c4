// Pelko.Native's gamepads: what the game reads of each slot in this frame.
#include <algorithm>
#include <cmath>

#include "api/NativeFunctions.h"
#include "gui/GameInput.h"

namespace pelko::api {

namespace {

// No pad is connected without an engine.
const gui::Gamepads* pads() { return target() == nullptr ? nullptr : &target()->input.gamepads; }

// Each function here asks pads() anew instead of keeping the pointer, as the target can go away
// between two calls from managed code.
int32_t getGamepadCount() { return pads() == nullptr ? 0 : pads()->count(); }
MonoBoolean isGamepadConnected(int32_t slot) { return pads() != nullptr && pads()->isConnected(slot); }

// Without an engine the name is empty, so managed code gets an empty string and not null.
MonoString* getGamepadName(int32_t slot) {
    const std::string name = pads() == nullptr ? std::string() : pads()->name(slot);
    return mono_string_new_len(mono_domain_get(), name.data(), static_cast<uint32_t>(name.size()));
}

MonoBoolean isGamepadButtonDown(int32_t slot, int32_t button) {
    return pads() != nullptr && pads()->isButtonDown(slot, button);
}
MonoBoolean wasGamepadButtonPressed(int32_t slot, int32_t button) {
    return pads() != nullptr && pads()->wasButtonPressed(slot, button);
}
MonoBoolean wasGamepadButtonReleased(int32_t slot, int32_t button) {
    return pads() != nullptr && pads()->wasButtonReleased(slot, button);
}
// Without an engine an axis reads 0, as if nobody touched it.
float getGamepadAxis(int32_t slot, int32_t axis) { return pads() == nullptr ? 0.0f : pads()->axis(slot, axis); }

// The time comes in seconds and goes on in milliseconds: 0.25 becomes 250, and -1 is raised to 0.
// The finite test has to come before the clamp, which would hand NaN straight through to the
// rounding. Infinity counts as 0 too, not as the longest time.
MonoBoolean rumbleGamepad(int32_t slot, float low, float high, double seconds) {
    if (pads() == nullptr) return false;
    // SDL counts in whole milliseconds, up to about 49 days.
    const double milliseconds = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, 4294967295.0) : 0.0;
    return pads()->rumble(slot, low, high, static_cast<Uint32>(std::lround(milliseconds)));
}

}  // namespace

// All of these go through `add`, so a gamepad is read or rumbled from the engine's thread only.
void registerGamepadFunctions() {
    add<getGamepadCount>("Pelko.Native::GetGamepadCount");
    add<isGamepadConnected>("Pelko.Native::IsGamepadConnected");
    add<getGamepadName>("Pelko.Native::GetGamepadName");
    add<isGamepadButtonDown>("Pelko.Native::IsGamepadButtonDown");
    add<wasGamepadButtonPressed>("Pelko.Native::WasGamepadButtonPressed");
    add<wasGamepadButtonReleased>("Pelko.Native::WasGamepadButtonReleased");
    add<getGamepadAxis>("Pelko.Native::GetGamepadAxis");
    add<rumbleGamepad>("Pelko.Native::RumbleGamepad");
}

}  // namespace pelko::api
