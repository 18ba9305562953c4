// Pelko.Native's screen and application: the window's size and title, and
// quitting.
#include "api/NativeFunctions.h"
#include "gui/MainWindow.h"
#include "mono/toUtf8.h"
#include "world/World.h"

namespace pelko::api {

namespace {

// Nothing without an engine; the logical size when the game set one.
void getScreenSize(int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (target() == nullptr) return;
    target()->window.getSize(width, height);
    const world::Camera::Size screen = target()->world.camera.screenSize({*width, *height});
    *width = screen.width;
    *height = screen.height;
}

MonoString* getScreenTitle() {
    const std::string title = target() == nullptr ? std::string() : target()->window.getTitle();
    return mono_string_new_len(mono_domain_get(), title.data(), static_cast<uint32_t>(title.size()));
}

MonoBoolean setScreenTitle(MonoString* title) {
    if (target() == nullptr) return false;
    try {
        target()->window.setTitle(Mono::toUtf8(title));
        return true;
    } catch (...) {
        return false;
    }
}

void quit() {
    if (target() != nullptr) target()->actions.quit();
}

}  // namespace

void registerScreenFunctions() {
    add<getScreenSize>("Pelko.Native::GetScreenSize");
    add<getScreenTitle>("Pelko.Native::GetScreenTitle");
    add<setScreenTitle>("Pelko.Native::SetScreenTitle");
    add<quit>("Pelko.Native::Quit");
}

}  // namespace pelko::api
