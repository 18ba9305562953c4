// Pelko.Testing.TestNative: what a game test does to the game, acting on
// the runner of the test run. Outside one they do nothing, and the managed
// side refuses before calling them.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <mutex>
#include <string>

#include "api/NativeFunctions.h"
#include "mono/toUtf8.h"
#include "gametests/GameTestRunner.h"

namespace pelko::gametests {

namespace {

// An empty `failure` means there was none and becomes null; other text becomes a new managed
// string in the current domain.
MonoString* managedOrNull(const std::string& failure) {
    if (failure.empty()) return nullptr;
    return mono_string_new_len(mono_domain_get(), failure.data(), static_cast<uint32_t>(failure.size()));
}

// The runner is looked up at each call, here and below, and none is kept between calls: a test run
// that has ended leaves no stale pointer behind.
MonoBoolean isUnderTest() { return currentGameTestRunner() != nullptr; }

// Null stands both for a frame without a failure and for no runner; isUnderTest tells the two
// apart.
MonoString* stepFrame() {
    GameTestRunner* runner = currentGameTestRunner();
    return runner == nullptr ? nullptr : managedOrNull(runner->stepFrame());
}

void holdKey(int32_t key) {
    if (GameTestRunner* runner = currentGameTestRunner()) runner->input().holdKey(key);
}
void releaseKey(int32_t key) {
    if (GameTestRunner* runner = currentGameTestRunner()) runner->input().releaseKey(key);
}
void pressKey(int32_t key) {
    if (GameTestRunner* runner = currentGameTestRunner()) runner->input().pressKey(key);
}
void moveMouse(float x, float y) {
    if (GameTestRunner* runner = currentGameTestRunner()) runner->input().moveMouse(x, y);
}
void clickMouse(int32_t button, float x, float y) {
    // Dropped before the pointer moves: a click with button 3 leaves the mouse where it was.
    if (button < 0 || button > 2) return;
    if (GameTestRunner* runner = currentGameTestRunner()) runner->input().clickMouse(button, x, y);
}

void typeText(MonoString* text) {
    if (GameTestRunner* runner = currentGameTestRunner()) runner->input().type(::Mono::toUtf8(text));
}

// One entry serves three requests, chosen by `state`: 2 presses the button for the next frame
// alone, 1 holds it down, and any other value, 0 included, releases it.
void setPadButton(int32_t pad, int32_t button, int32_t state) {
    GameTestRunner* runner = currentGameTestRunner();
    // With four pads, `pad` must be 0 to 3; SDL's invalid button, -1, is dropped here as well.
    if (runner == nullptr || pad < 0 || pad >= SimulatedInput::pad_count || button < 0 ||
        button >= SDL_CONTROLLER_BUTTON_MAX)
        return;
    if (state == 2) runner->input().pressPadButton(pad, button);
    else runner->input().padButton(pad, button, state == 1);
}

// Pad and axis are checked as in setPadButton; `value` is passed on as given.
void setPadAxis(int32_t pad, int32_t axis, float value) {
    GameTestRunner* runner = currentGameTestRunner();
    if (runner == nullptr || pad < 0 || pad >= SimulatedInput::pad_count || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX)
        return;
    runner->input().padAxis(pad, axis, value);
}

// The outcome travels as in stepFrame: null, or the text of the failure.
MonoString* saveScreenshot(MonoString* name) {
    GameTestRunner* runner = currentGameTestRunner();
    return runner == nullptr ? nullptr : managedOrNull(runner->saveScreenshot(::Mono::toUtf8(name)));
}

MonoString* startReplay(MonoString* file) {
    GameTestRunner* runner = currentGameTestRunner();
    return runner == nullptr ? nullptr : managedOrNull(runner->startReplay(::Mono::toUtf8(file)));
}

// The null check comes first, so without a runner the answer is false and nothing is called on it.
MonoBoolean isReplaying() {
    GameTestRunner* runner = currentGameTestRunner();
    return runner != nullptr && runner->replaying();
}

}  // namespace

void registerTestFunctions() {
    // The runtime keeps registrations for the whole process.
    static std::once_flag registered;
    // Callers may come more than once, from several threads too: the registrations run a single
    // time, and a caller that arrives meanwhile waits until they are done.
    std::call_once(registered, [] {
    api::add<isUnderTest>("Pelko.Testing.TestNative::IsUnderTest");
    api::add<stepFrame>("Pelko.Testing.TestNative::StepFrame");
    api::add<holdKey>("Pelko.Testing.TestNative::HoldKey");
    api::add<releaseKey>("Pelko.Testing.TestNative::ReleaseKey");
    api::add<pressKey>("Pelko.Testing.TestNative::PressKey");
    api::add<moveMouse>("Pelko.Testing.TestNative::MoveMouse");
    api::add<clickMouse>("Pelko.Testing.TestNative::ClickMouse");
    api::add<saveScreenshot>("Pelko.Testing.TestNative::SaveScreenshot");
    api::add<typeText>("Pelko.Testing.TestNative::TypeText");
    api::add<setPadButton>("Pelko.Testing.TestNative::SetPadButton");
    api::add<setPadAxis>("Pelko.Testing.TestNative::SetPadAxis");
    api::add<startReplay>("Pelko.Testing.TestNative::StartReplay");
    api::add<isReplaying>("Pelko.Testing.TestNative::IsReplaying");
    });
}

}  // namespace pelko::gametests
