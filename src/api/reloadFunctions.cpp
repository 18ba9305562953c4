// Pelko.Native's part in a reload that carries the scene over: the new
// code's game objects take over the slots of the old code's.
#include "api/NativeFunctions.h"
#include "game/GameObjectPool.h"

namespace pelko::api {

namespace {

// The new code's game object for the live slot `index` holding `id`, held
// beside the old code's until the reload commits; its transform and slot id
// as BindSlot gives them. Null for a slot that isn't live with that id, one
// that has taken its new object already, or an object of the code that runs
// the slot now: only another domain's code takes a slot over.
void* adoptSlot(MonoObject* managed, uint32_t index, uint64_t id, void** slot_id) {
    game::GameObject* object = liveObject(index, id);
    if (object == nullptr || object->hasStagedObject()) return nullptr;
    MonoObject* current = object->getManagedObject();
    if (current != nullptr && mono_object_get_domain(current) == mono_object_get_domain(managed)) return nullptr;
    object->stageManagedObject(managed);
    *slot_id = &object->id;
    return &object->transform;
}

// The transform and slot id of slot `index` whoever holds it, for a carried
// reference to a game object destroyed before the reload: its slot id never
// equals the destroyed object's id again, so the stand-in reads as destroyed
// and never reaches the slot's next occupant. Null for no slot.
void* staleSlot(uint32_t index, void** slot_id) {
    if (target() == nullptr || index >= target()->game_objects.getCapacity()) return nullptr;
    game::GameObject& object = target()->game_objects.get(index);
    *slot_id = &object.id;
    return &object.transform;
}

}  // namespace

void registerReloadFunctions() {
    add<adoptSlot>("Pelko.Native::AdoptSlot");
    add<staleSlot>("Pelko.Native::StaleSlot");
}

}  // namespace pelko::api
