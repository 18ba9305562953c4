#include "game/GameObject.h"

#include <mono/metadata/object.h>

#include <utility>

namespace pelko::game {

GameObject::GameObject(MonoObject* managed_object) : gchandle(mono_gchandle_new(managed_object, false)) {}

GameObject::GameObject(GameObject&& other) noexcept
    : gchandle(std::exchange(other.gchandle, 0)), id(std::exchange(other.id, no_id)), transform(other.transform) {}

GameObject& GameObject::operator=(GameObject&& other) noexcept {
    if (this != &other) {
        release();
        gchandle = std::exchange(other.gchandle, 0);
        id = std::exchange(other.id, no_id);
        transform = other.transform;
    }
    return *this;
}

GameObject::~GameObject() { release(); }

void GameObject::release() noexcept {
    if (gchandle != 0) mono_gchandle_free(std::exchange(gchandle, 0));
}

}  // namespace pelko::game
