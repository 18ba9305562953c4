#include <iostream>
#include <utility>

#include "Engine.h"
#include "common/UsefulException.h"

namespace pelko {

void Engine::init() {
    engine_assembly = runtime.loadAssembly("Pelko.dll");
    game_object_class = engine_assembly->getClass("Pelko", "GameObject");
    game_object_ctor = {game_object_class, ".ctor"};
    game_object_invoke_update = {game_object_class, "InvokeUpdate"};
    game_object_try_create_component = {game_object_class, "TryCreateComponent_internal"};
    std::cout << "initialized game engine" << std::endl;
}

game::GameObject& Engine::createGameObject() {
    // Without the class there is nothing to allocate, and the runtime would
    // crash trying.
    if (game_object_class == nullptr) PELKO_THROW(UsefulException_, "can't create GameObject before init");

    game::GameObject fresh(mono_object_new(runtime.domain, game_object_class));
    // A full pool throws here, and `fresh`, still holding the handle, frees it.
    const uint32_t index = game_object_pool.emplace(std::move(fresh));
    const uint64_t id = next_object_id++;
    game::GameObject& object = game_object_pool.get(index);
    game_object_ctor(object.getManagedObject(), id, index);
    return object;
}

bool Engine::tryCreateComponent(game::GameObject& object, const std::string& class_name) {
    MonoString* name =
        mono_string_new_len(runtime.domain, class_name.data(), static_cast<uint32_t>(class_name.size()));
    return static_cast<bool>(game_object_try_create_component(object.getManagedObject(), name));
}

// One loop with every per-object step inlined into it: the managed call is
// the only call a game object costs.
[[gnu::flatten]] void Engine::updateGameObjects(double delta_seconds) {
    for (game::GameObject& object : game_object_pool)
        game_object_invoke_update(object.getManagedObject(), delta_seconds);
}

}  // namespace pelko
