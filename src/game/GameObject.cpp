/*
 * Manages the two GC handles a game object can own, the current one and the one a reload stages.
 * Zero means no handle, and each handle is zeroed or replaced as it is freed or moved, so none is
 * freed twice. A reload stages first, then commits or drops.
 */
#include "game/GameObject.h"

#include <mono/metadata/object.h>

#include <utility>

namespace pelko::game {

GameObject::GameObject(MonoObject* managed_object) : gchandle(mono_gchandle_new(managed_object, false)) {}

// The source is left with no handles and no id, so its destructor frees nothing.
GameObject::GameObject(GameObject&& other) noexcept
    : gchandle(std::exchange(other.gchandle, 0)),
      staged_gchandle(std::exchange(other.staged_gchandle, 0)),
      id(std::exchange(other.id, no_id)), transform(other.transform) {}

GameObject& GameObject::operator=(GameObject&& other) noexcept {
    if (this != &other) {
        // Frees both of this object's own handles first; overwriting them would leak them and keep
        // their managed objects alive.
        release();
        gchandle = std::exchange(other.gchandle, 0);
        staged_gchandle = std::exchange(other.staged_gchandle, 0);
        id = std::exchange(other.id, no_id);
        transform = other.transform;
    }
    return *this;
}

GameObject::~GameObject() { release(); }

void GameObject::release() noexcept {
    if (gchandle != 0) mono_gchandle_free(std::exchange(gchandle, 0));
    dropStagedObject();
}

void GameObject::stageManagedObject(MonoObject* managed_object) {
    dropStagedObject();
    staged_gchandle = mono_gchandle_new(managed_object, false);
}

void GameObject::commitStagedObject() noexcept {
    // With nothing staged the current managed half stays, rather than being swapped for an empty
    // handle.
    if (staged_gchandle == 0) return;
    if (gchandle != 0) mono_gchandle_free(gchandle);
    gchandle = std::exchange(staged_gchandle, 0);
}

void GameObject::dropStagedObject() noexcept {
    if (staged_gchandle != 0) mono_gchandle_free(std::exchange(staged_gchandle, 0));
}

}  // namespace pelko::game
