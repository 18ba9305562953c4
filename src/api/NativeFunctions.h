#pragma once

// What every file of the game API's native functions shares: the target they
// act on, the checks of what managed code passes, and registration.
//
// Each function is thin: it checks what managed code passes (a slot in range
// and used, holding the object with the id given, so that a stale managed
// object never reaches another's slot), then acts on the target. None lets a
// C++ exception into managed frames: failures are results, which the managed
// side turns into exceptions of its own types.

#include <SDL.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "api/ApiTarget.h"
#include "game/GameObjectPool.h"
#include "guard/EngineThread.h"

namespace pelko::api {

// The target of the GameApi that lives, or null; inline, as every call from
// C# reads it.
inline ApiTarget* current_target = nullptr;
inline ApiTarget* target() { return current_target; }

// The game object in slot `index` if it is the live object `id`, else null.
inline game::GameObject* liveObject(uint32_t index, uint64_t id) {
    if (current_target == nullptr) return nullptr;
    game::GameObjectPool& pool = current_target->game_objects;
    if (index >= pool.getCapacity() || !pool.isIndexUsed(index)) return nullptr;
    game::GameObject& object = pool.get(index);
    return object.id == id ? &object : nullptr;
}

// Stores a new managed string in a reference that managed code passed.
void storeString(MonoString** target, const std::string& text);

// Colours cross as one word: R in its lowest byte, A in its highest.
SDL_Color unpackColor(uint32_t rgba);
uint32_t packColor(SDL_Color color);

// Every native function belongs to the engine's thread: called on another it
// raises InvalidOperationException in its caller and does nothing.
template <auto function>
void add(const char* name) {
    mono_add_internal_call(name, reinterpret_cast<const void*>(&EngineThread::Guarded<function>::call));
}

// For the few that touch nothing of the engine's and serve every thread.
template <auto function>
void addForEveryThread(const char* name) {
    mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}

// Each topic registers its own functions under their Pelko.Native names.
void registerObjectFunctions();
void registerReloadFunctions();
void registerSpriteFunctions();
void registerTextFunctions();
void registerAudioFunctions();
void registerGizmoFunctions();
void registerGamepadFunctions();
void registerScreenFunctions();
void registerInputFunctions();
void registerThreadFunctions();
void registerFileFunctions();
void registerWindowFunctions();
void registerWorldFunctions();
void registerTimeFunctions();
void registerPhysicsFunctions();

}  // namespace pelko::api
