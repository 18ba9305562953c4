#include <unistd.h>

#include <array>
#include <utility>

#include "common/UsefulException.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "engine/Engine.h"
#include "engine/GameCodeCopies.h"
#include "engine/EnginePhysics.h"
#include "engine/GameEntry.h"
#include "game/GameAssemblies.h"
#include "mono/Reflection.h"

namespace pelko {

namespace {

constexpr const char* update_pass_name = "InvokeUpdatePass";

// Marks an update pass as running while it lives, and then erases the slots
// that were destroyed during it, also when an update failed.
class UpdatePass {
public:
    explicit UpdatePass(Engine& engine) : engine(engine), outermost(!engine.update_pass_running) {
        engine.update_pass_running = true;
    }
    ~UpdatePass() {
        if (!outermost) return;
        engine.update_pass_running = false;
        for (const uint32_t index : engine.pending_destroys) engine.game_object_pool.erase(index);
        engine.pending_destroys.clear();
    }
    UpdatePass(const UpdatePass&) = delete;
    UpdatePass& operator=(const UpdatePass&) = delete;

private:
    Engine& engine;
    const bool outermost;
};

// The managed pass is optional: a game assembly written from the contract
// alone has InvokeUpdate only, and is updated one object at a time.
void bindUpdatePass(Engine& engine) {
    static const std::array<MonoClass*, 2> parameters{Mono::getClass<double>(), Mono::getClass<unsigned long long>()};
    if (Mono::tryGetMonoMethod(engine.game_object_class, update_pass_name, Mono::getClass<MonoObject*>(),
                               parameters.data(), parameters.size()) == nullptr) {
        engine.game_object_update_pass = {};
        return;
    }
    engine.game_object_update_pass = {engine.game_object_class, update_pass_name};
}

}  // namespace

void Engine::init() {
    loadGameAssembly();
    logLine("initialized game engine");
}

void Engine::loadGameAssembly() {
    game_domain.enter("PelkoGame");
    // Beside the set-aside code, from copies of its own (see GameCodeCopies.h).
    if (set_aside_code) game_code_copy = GameCodeCopy::make();
    engine_assembly = runtime.loadAssembly(game_code_copy.pathOf(game::api_assembly_file));
    if (access(game::game_assembly_file, F_OK) == 0)
        game_assembly = runtime.loadAssembly(game_code_copy.pathOf(game::game_assembly_file));
    bindGameAssembly();
}

void Engine::bindGameAssembly() {
    game_object_class = engine_assembly->getClass("Pelko", "GameObject");
    game_object_ctor = {game_object_class, ".ctor"};
    game_object_invoke_update = {game_object_class, "InvokeUpdate"};
    game_object_try_create_component = {game_object_class, "TryCreateComponent_internal"};
    bindUpdatePass(*this);
    bindPhysicsPasses(*this);
    // Before the game's first frame rather than in it, the game's own
    // assembly included. A game assembly built without the helper is
    // compiled as it runs.
    if (MonoClass* game_code = mono_class_from_name(engine_assembly->image, "Pelko", "GameCode")) {
        prepare_game_code = {game_code, "Prepare"};
        prepare_game_code(nullptr);
    }
}

void Engine::unloadGameAssembly() {
    if (game_object_pool.begin() != game_object_pool.end())
        PELKO_THROW(UsefulException_, "can't unload the game's code while it has game objects");
    // Whatever knows the old classes forgets them before they go.
    inspector.forgetGame();
    Mono::forgetPlainMembers();
    game_object_class = nullptr;
    game_object_ctor = {};
    game_object_invoke_update = {};
    game_object_try_create_component = {};
    game_object_update_pass = {};
    unbindPhysicsPasses(*this);
    prepare_game_code = {};
    game_assembly.reset();
    engine_assembly.reset();
    game_domain.unload();
    game_code_copy.remove();
}

game::GameObject& Engine::createGameObject() {
    // Without the class there is nothing to allocate, and the runtime would
    // crash trying.
    if (game_object_class == nullptr) PELKO_THROW(UsefulException_, "can't create GameObject before init");

    // A full pool is refused before the managed object and its handle are
    // made for nothing.
    if (game_object_pool.getFirstUnusedIndex() == game::GameObjectPool::no_index)
        PELKO_THROW(UsefulException_, game::GameObjectPool::full_message);
    game::GameObject fresh(mono_object_new(game_domain.get(), game_object_class));
    // Should the pool fill all the same, it throws here, and `fresh`, still
    // holding the handle, frees it.
    const uint32_t index = game_object_pool.emplace(std::move(fresh));
    const uint64_t id = next_object_id++;
    game::GameObject& object = game_object_pool.get(index);
    object.id = id;
    game_object_ctor(object.getManagedObject(), id, index);
    return object;
}

bool Engine::tryCreateComponent(game::GameObject& object, const std::string& class_name) {
    const Watchdog::Watch watch(watchdog);
    MonoString* name =
        mono_string_new_len(mono_domain_get(), class_name.data(), static_cast<uint32_t>(class_name.size()));
    return static_cast<bool>(game_object_try_create_component(object.getManagedObject(), name));
}

bool Engine::startGame(bool game_project, std::string& entry) {
    entry = game_project ? findGameEntry(game_assembly ? *game_assembly : *engine_assembly, *engine_assembly)
                         : "Pelko.ExampleComponent";
    return tryCreateComponent(createGameObject(), entry);
}

// One loop with every per-object step inlined into it: the managed call is
// the only call a game object costs.
[[gnu::flatten]] void Engine::updateGameObjects(double delta_seconds) {
    // Game objects made during this pass get ids from here on, and a
    // destroyed one has no id (the highest value): one comparison leaves
    // both out of this pass.
    const uint64_t first_new_id = next_object_id;
    game_clock.advance(delta_seconds);
    // Game time: the frame time at the game's Time.Scale.
    const double game_seconds = game_clock.delta_seconds;
    const Watchdog::Watch watch(watchdog);
    const UpdatePass pass(*this);
    advancePhysics(*this, delta_seconds);
    if (game_object_update_pass.isBound()) {
        game_object_update_pass(nullptr, game_seconds, first_new_id);
        return;
    }
    for (game::GameObject& object : game_object_pool)
        if (object.id < first_new_id) game_object_invoke_update(object.getManagedObject(), game_seconds);
}

void Engine::forgetAsset(const std::string& name) {
    // The sprites let go of a texture before the cache releases it; texts in
    // a changed font render again.
    sprites.forgetTexture(name);
    textures.erase(name);
    fonts.forget(name);
    texts.fontChanged(name);
    audio.forget(name);
}

void Engine::destroyGameObject(uint32_t index) {
    if (!game_object_pool.isIndexUsed(index) || game_object_pool.get(index).id == game::GameObject::no_id)
        PELKO_THROW(UsefulException_, _pelko_format("can't destroy GameObject in slot %u: it holds none", 1, index));
    // While the slot still names the object its body belongs to.
    physics.removeObject(index);
    game_object_pool.get(index).id = game::GameObject::no_id;
    // Not drawn again, even in the frame of this pass.
    sprites.remove(index);
    texts.remove(index);
    world.remove(index);
    if (update_pass_running) pending_destroys.push_back(index);
    else game_object_pool.erase(index);
}

}  // namespace pelko
