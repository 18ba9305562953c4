#pragma once

#include <memory>
#include <string>

#include "engine/GameCodeCopies.h"
#include "mono/Assembly.h"
#include "mono/GameDomain.h"
#include "mono/mono.h"

namespace pelko {

// The game's code as the engine ran it before a reload: its domain, its
// assemblies and what the engine bound of them. A reload keeps it here, alive
// and whole, while the new code takes the scene over, so that a reload that
// can't carry the scene over goes back to it as if nothing had happened.
struct SetAsideGameCode {
    Mono::GameDomain domain;
    GameCodeCopy code_copy;
    std::shared_ptr<Mono::Assembly> engine_assembly;
    std::shared_ptr<Mono::Assembly> game_assembly;
    MonoClass* game_object_class = nullptr;
    Mono::Method<void(unsigned long long, unsigned int)> game_object_ctor;
    Mono::Method<void(double)> game_object_invoke_update;
    Mono::Method<Mono::Bool(MonoString*)> game_object_try_create_component;
    Mono::CatchingMethod<double, unsigned long long> game_object_update_pass;
    Mono::Method<void()> prepare_game_code;
};

}  // namespace pelko
