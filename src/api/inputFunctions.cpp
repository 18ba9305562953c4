// Pelko.Native's input and time: what the game reads of this frame.
#include "api/NativeFunctions.h"
#include "game/GameClock.h"
#include "game/Transform.h"
#include "gui/GameInput.h"
#include "gui/MainWindow.h"
#include "world/World.h"

namespace pelko::api {

namespace {

// Nothing is down and the pointer is at the origin without an engine.
const gui::GameInput* input() { return target() == nullptr ? nullptr : &target()->input; }

// The null test comes first and short-circuits, so the key lookup runs only with an engine. The
// other yes-or-no questions below work the same way.
MonoBoolean isKeyDown(int32_t key) { return input() != nullptr && input()->isKeyDown(key); }
MonoBoolean wasKeyPressed(int32_t key) { return input() != nullptr && input()->wasKeyPressed(key); }
MonoBoolean wasKeyReleased(int32_t key) { return input() != nullptr && input()->wasKeyReleased(key); }
MonoBoolean wasMouseButtonReleased(int32_t button) {
    return input() != nullptr && input()->wasMouseButtonReleased(button);
}

// Writes `wheel` in either case, so the caller never reads a value left over from before.
void getMouseWheel(game::Vector2* wheel) {
    const gui::GameInput::Position scroll = input() == nullptr ? gui::GameInput::Position{} : input()->mouseWheel();
    *wheel = {scroll.x, scroll.y};
}

// Null when nothing was typed, which costs the game no string.
MonoString* getTextTyped() {
    // Covers both no engine and no text, so the lines below can read the text without another
    // check.
    if (input() == nullptr || input()->textTyped().empty()) return nullptr;
    const std::string& text = input()->textTyped();
    // The length counts UTF-8 bytes, not characters: a typed "é" passes 2.
    return mono_string_new_len(mono_domain_get(), text.data(), static_cast<uint32_t>(text.size()));
}

MonoBoolean isMouseButtonDown(int32_t button) { return input() != nullptr && input()->isMouseButtonDown(button); }
MonoBoolean wasMouseButtonPressed(int32_t button) {
    return input() != nullptr && input()->wasMouseButtonPressed(button);
}

// In the game's screen pixels: through the letterbox of a logical size.
void getMousePosition(game::Vector2* position) {
    // The window position is written first and is the whole answer unless the camera has a logical
    // size; the early return below relies on that.
    const gui::GameInput::Position at = input() == nullptr ? gui::GameInput::Position{} : input()->mousePosition();
    *position = {at.x, at.y};
    // The target is tested again here because a missing one only gave a default position above and
    // didn't end the function.
    if (target() == nullptr || !target()->world.camera.hasLogicalSize()) return;
    int width = 0, height = 0;
    // The window's size is asked for on each call, not remembered, so the conversion follows a
    // resized window.
    target()->window.getSize(&width, &height);
    const world::Point screen = target()->world.camera.windowToScreen({at.x, at.y}, {width, height});
    *position = {static_cast<float>(screen.x), static_cast<float>(screen.y)};
}

// Returns the engine's clock or, without one, a default-made clock that lives as long as the
// process and is never advanced. The getters below can so read a field without a check of their
// own, and the reference is valid in both cases.
const game::GameClock& clock() {
    static const game::GameClock stopped;
    return target() == nullptr ? stopped : target()->clock;
}

double getDeltaSeconds() { return clock().delta_seconds; }
double getTotalSeconds() { return clock().total_seconds; }
int64_t getFrameCount() { return clock().frame_count; }

}  // namespace

// The clock's getters are registered here together with the input, as both describe the frame in
// progress.
void registerInputFunctions() {
    add<isKeyDown>("Pelko.Native::IsKeyDown");
    add<wasKeyPressed>("Pelko.Native::WasKeyPressed");
    add<wasKeyReleased>("Pelko.Native::WasKeyReleased");
    add<wasMouseButtonReleased>("Pelko.Native::WasMouseButtonReleased");
    add<getMouseWheel>("Pelko.Native::GetMouseWheel");
    add<getTextTyped>("Pelko.Native::GetTextTyped");
    add<isMouseButtonDown>("Pelko.Native::IsMouseButtonDown");
    add<wasMouseButtonPressed>("Pelko.Native::WasMouseButtonPressed");
    add<getMousePosition>("Pelko.Native::GetMousePosition");
    add<getDeltaSeconds>("Pelko.Native::GetDeltaSeconds");
    add<getTotalSeconds>("Pelko.Native::GetTotalSeconds");
    add<getFrameCount>("Pelko.Native::GetFrameCount");
}

}  // namespace pelko::api
