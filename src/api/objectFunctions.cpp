// Pelko.Native's game objects: made, bound to their slots, destroyed.
#include "api/NativeFunctions.h"
#include "common/describeFailure.h"
#include "game/GameObjectPool.h"

namespace pelko::api {

namespace {

MonoObject* createGameObject(MonoString** failure) {
    if (target() == nullptr) {
        storeString(failure, "no engine is running");
        return nullptr;
    }
    // Refused before anything is made, and without a throw: a game that
    // fills the pool may well try again every frame.
    if (target()->game_objects.getFirstUnusedIndex() == game::GameObjectPool::no_index) {
        storeString(failure, game::GameObjectPool::full_message);
        return nullptr;
    }
    try {
        return target()->actions.createGameObject().getManagedObject();
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return nullptr;
    }
}

void* bindSlot(MonoObject* managed, uint32_t index, uint64_t id, void** slot_id) {
    game::GameObject* object = liveObject(index, id);
    // Only the object the engine made for this slot, not one made otherwise
    // with the same id and index.
    if (object == nullptr || object->getManagedObject() != managed) return nullptr;
    *slot_id = &object->id;
    return &object->transform;
}

MonoBoolean destroyGameObject(uint32_t index, uint64_t id) {
    if (liveObject(index, id) == nullptr) return false;
    try {
        target()->actions.destroyGameObject(index);
        return true;
    } catch (...) {
        return false;
    }
}

// The pool's bitmap of used slots, which managed code reads in place during
// its update pass; null without an engine.
const uint64_t* getUsedSlotFlags() {
    return target() == nullptr ? nullptr : target()->game_objects.getUsedFlags();
}

}  // namespace

void registerObjectFunctions() {
    add<createGameObject>("Pelko.Native::CreateGameObject");
    add<bindSlot>("Pelko.Native::BindSlot");
    add<destroyGameObject>("Pelko.Native::DestroyGameObject");
    add<getUsedSlotFlags>("Pelko.Native::GetUsedSlotFlags");
}

}  // namespace pelko::api
