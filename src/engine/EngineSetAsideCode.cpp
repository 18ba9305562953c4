// The engine's side of a reload that carries the scene over: the running
// code set aside while the new code is loaded and takes the scene over, and
// then either dropped or taken back.
#include <utility>

#include "common/UsefulException.h"
#include "engine/Engine.h"
#include "engine/GameCodeCopies.h"
#include "mono/Reflection.h"

namespace pelko {

namespace {

void swapCode(Engine& engine, SetAsideGameCode& code) {
    engine.game_domain.swap(code.domain);
    std::swap(engine.game_code_copy, code.code_copy);
    std::swap(engine.engine_assembly, code.engine_assembly);
    std::swap(engine.game_assembly, code.game_assembly);
    std::swap(engine.game_object_class, code.game_object_class);
    std::swap(engine.game_object_ctor, code.game_object_ctor);
    std::swap(engine.game_object_invoke_update, code.game_object_invoke_update);
    std::swap(engine.game_object_try_create_component, code.game_object_try_create_component);
    std::swap(engine.game_object_update_pass, code.game_object_update_pass);
    std::swap(engine.prepare_game_code, code.prepare_game_code);
}

}  // namespace

void Engine::setAsideGameCode() {
    if (set_aside_code) PELKO_THROW(UsefulException_, "the game's code is set aside already");
    auto code = std::make_unique<SetAsideGameCode>();
    swapCode(*this, *code);
    set_aside_code = std::move(code);
}

void Engine::takeBackSetAsideGameCode() {
    if (!set_aside_code) return;
    // What the new code's classes were known by goes with them.
    inspector.forgetGame();
    Mono::forgetPlainMembers();
    const std::unique_ptr<SetAsideGameCode> code = std::move(set_aside_code);
    swapCode(*this, *code);
    // The old domain is current again before the new one goes, and stays so
    // even when unloading the new one fails.
    game_domain.makeCurrent();
    code->engine_assembly.reset();
    code->game_assembly.reset();
    code->domain.unload();
    code->code_copy.remove();
}

void Engine::dropSetAsideGameCode() {
    if (!set_aside_code) return;
    inspector.forgetGame();
    Mono::forgetPlainMembers();
    const std::unique_ptr<SetAsideGameCode> code = std::move(set_aside_code);
    code->engine_assembly.reset();
    code->game_assembly.reset();
    code->domain.unload();
    code->code_copy.remove();
}

}  // namespace pelko
