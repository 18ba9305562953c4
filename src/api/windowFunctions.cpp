// Pelko.Native's window settings: the clear colour, fullscreen, the
// window's size, vertical sync and the logical size the game draws at.
#include <cmath>

#include "api/NativeFunctions.h"
#include "common/describeFailure.h"
#include "gui/MainWindow.h"
#include "world/World.h"

namespace pelko::api {

namespace {

gui::MainWindow* window() { return target() == nullptr ? nullptr : &target()->window; }

uint32_t getClearColor() {
    if (window() == nullptr) return 0;
    const ImVec4& colour = window()->clear_color;
    // As the frame turns the channels into bytes.
    const auto channel = [](float value) { return static_cast<Uint8>(static_cast<int>(value * 255.0f)); };
    return packColor({channel(colour.x), channel(colour.y), channel(colour.z), channel(colour.w)});
}

void setClearColor(uint32_t rgba) {
    if (window() == nullptr) return;
    const SDL_Color colour = unpackColor(rgba);
    // Half a step up, so that the frame's rounding down gives each byte
    // back exactly.
    const auto share = [](Uint8 value) { return (static_cast<float>(value) + 0.5f) / 255.0f; };
    window()->clear_color = {share(colour.r), share(colour.g), share(colour.b), share(colour.a)};
}

MonoBoolean getFullscreen() { return window() != nullptr && window()->isFullscreen(); }

MonoBoolean setFullscreen(MonoBoolean fullscreen, MonoString** failure) {
    if (window() == nullptr) return false;
    try {
        window()->setFullscreen(fullscreen);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

// Checked by the managed side: both positive.
void setWindowSize(int32_t width, int32_t height) {
    if (window() != nullptr) window()->setWindowSize(width, height);
}

MonoBoolean getVSync() { return window() == nullptr || window()->vsync(); }

MonoBoolean setVSync(MonoBoolean vsync, MonoString** failure) {
    if (window() == nullptr) return false;
    try {
        window()->setVSync(vsync);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

// Checked by the managed side: both positive, or both 0 for none.
void setLogicalSize(int32_t width, int32_t height) {
    if (target() != nullptr) target()->world.camera.setLogicalSize(width, height);
}

}  // namespace

void registerWindowFunctions() {
    add<getClearColor>("Pelko.Native::GetClearColor");
    add<setClearColor>("Pelko.Native::SetClearColor");
    add<getFullscreen>("Pelko.Native::GetFullscreen");
    add<setFullscreen>("Pelko.Native::SetFullscreen");
    add<setWindowSize>("Pelko.Native::SetWindowSize");
    add<getVSync>("Pelko.Native::GetVSync");
    add<setVSync>("Pelko.Native::SetVSync");
    add<setLogicalSize>("Pelko.Native::SetLogicalSize");
}

}  // namespace pelko::api
