// The physics frame within the update pass: the game's FixedUpdate and
// contact callbacks are managed passes of their own, bound when the game
// assembly has them.
#include "engine/EnginePhysics.h"

#include "engine/Engine.h"

namespace pelko {

namespace {

class ManagedSteps final : public physics::StepListener {
public:
    explicit ManagedSteps(Engine& engine) : engine(engine) {}
    void fixedUpdate() override {
        if (engine.game_object_fixed_update_pass.isBound()) engine.game_object_fixed_update_pass(nullptr);
    }
    void dispatchContacts() override {
        if (engine.game_object_contact_dispatch.isBound()) engine.game_object_contact_dispatch(nullptr);
        else engine.physics.contactsDispatched();
    }

private:
    Engine& engine;
};

template <typename Method>
void bindIfPresent(Engine& engine, Method& method, const char* name) {
    if (Mono::tryGetMonoMethod(engine.game_object_class, name, Mono::getClass<MonoObject*>(), nullptr, 0) == nullptr)
        method = {};
    else
        method = {engine.game_object_class, name};
}

}  // namespace

void bindPhysicsPasses(Engine& engine) {
    bindIfPresent(engine, engine.game_object_fixed_update_pass, "InvokeFixedUpdatePass");
    bindIfPresent(engine, engine.game_object_contact_dispatch, "InvokeContactDispatch");
}

void unbindPhysicsPasses(Engine& engine) {
    engine.physics.forgetGame();
    engine.game_object_fixed_update_pass = {};
    engine.game_object_contact_dispatch = {};
}

void advancePhysics(Engine& engine, double delta_seconds) {
    ManagedSteps steps(engine);
    engine.physics.advance(delta_seconds, steps);
}

}  // namespace pelko
