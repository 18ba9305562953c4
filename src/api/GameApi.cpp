// The game API's registration, and the checks its functions share.
#include "api/GameApi.h"

#include <mutex>

#include "api/NativeFunctions.h"

namespace pelko::api {

namespace {

void registerFunctions() {
    registerObjectFunctions();
    registerReloadFunctions();
    registerInputFunctions();
    registerThreadFunctions();
    registerSpriteFunctions();
    registerScreenFunctions();
    registerTextFunctions();
    registerAudioFunctions();
    registerGizmoFunctions();
    registerGamepadFunctions();
    registerFileFunctions();
    registerWindowFunctions();
    registerWorldFunctions();
    registerTimeFunctions();
    registerPhysicsFunctions();
}

}  // namespace

// The string is made in the current domain with its length given, so a zero byte inside `text`
// doesn't cut it short. The store goes through the collector's write barrier because `target` may
// lie in the managed heap, where a plain write could go unseen by the collector.
void storeString(MonoString** target, const std::string& text) {
    MonoString* string = mono_string_new_len(mono_domain_get(), text.data(), static_cast<uint32_t>(text.size()));
    mono_gc_wbarrier_generic_store(target, reinterpret_cast<MonoObject*>(string));
}

// Each cast keeps only the low eight bits: 0x80FF4020 gives r 0x20, g 0x40, b 0xFF and a 0x80, and
// packColor turns that back into the same word.
SDL_Color unpackColor(uint32_t rgba) {
    return {static_cast<Uint8>(rgba), static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba >> 16),
            static_cast<Uint8>(rgba >> 24)};
}

// Widened before the shift: a Uint8 would become a signed int, which an alpha of 128 or more
// overflows when shifted by 24.
uint32_t packColor(SDL_Color color) {
    return uint32_t{color.r} | uint32_t{color.g} << 8 | uint32_t{color.b} << 16 | uint32_t{color.a} << 24;
}

GameApi::GameApi(ApiTarget& target) {
    // The runtime keeps registrations for the whole process.
    static std::once_flag registered;
    std::call_once(registered, registerFunctions);
    // Outside the call_once, so every new GameApi claims again.
    EngineThread::claim();
    current_target = &target;
}

GameApi::~GameApi() { current_target = nullptr; }

}  // namespace pelko::api
