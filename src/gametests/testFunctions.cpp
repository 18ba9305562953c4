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

MonoString* managedOrNull(const std::string& failure) {
    if (failure.empty()) return nullptr;
    return mono_string_new_len(mono_domain_get(), failure.data(), static_cast<uint32_t>(failure.size()));
}

MonoBoolean isUnderTest() { return currentGameTestRunner() != nullptr; }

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
    if (button < 0 || button > 2) return;
    if (GameTestRunner* runner = currentGameTestRunner()) runner->input().clickMouse(button, x, y);
}

MonoString* saveScreenshot(MonoString* name) {
    GameTestRunner* runner = currentGameTestRunner();
    return runner == nullptr ? nullptr : managedOrNull(runner->saveScreenshot(::Mono::toUtf8(name)));
}

MonoString* startReplay(MonoString* file) {
    GameTestRunner* runner = currentGameTestRunner();
    return runner == nullptr ? nullptr : managedOrNull(runner->startReplay(::Mono::toUtf8(file)));
}

MonoBoolean isReplaying() {
    GameTestRunner* runner = currentGameTestRunner();
    return runner != nullptr && runner->replaying();
}

}  // namespace

void registerTestFunctions() {
    // The runtime keeps registrations for the whole process.
    static std::once_flag registered;
    std::call_once(registered, [] {
    api::add<isUnderTest>("Pelko.Testing.TestNative::IsUnderTest");
    api::add<stepFrame>("Pelko.Testing.TestNative::StepFrame");
    api::add<holdKey>("Pelko.Testing.TestNative::HoldKey");
    api::add<releaseKey>("Pelko.Testing.TestNative::ReleaseKey");
    api::add<pressKey>("Pelko.Testing.TestNative::PressKey");
    api::add<moveMouse>("Pelko.Testing.TestNative::MoveMouse");
    api::add<clickMouse>("Pelko.Testing.TestNative::ClickMouse");
    api::add<saveScreenshot>("Pelko.Testing.TestNative::SaveScreenshot");
    api::add<startReplay>("Pelko.Testing.TestNative::StartReplay");
    api::add<isReplaying>("Pelko.Testing.TestNative::IsReplaying");
    });
}

}  // namespace pelko::gametests
