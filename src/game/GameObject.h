#pragma once

#include <cstdint>

#include <mono/metadata/object.h>

#include "game/Transform.h"

namespace pelko::game {

// The native half of a game object. It keeps its managed half alive through a
// GC handle that it owns; the handle is not pinned, so the managed object may
// move and is fetched from the handle each time it is needed.
class GameObject {
public:
    GameObject() = default;
    explicit GameObject(MonoObject* managed_object);
    GameObject(GameObject&& other) noexcept;
    GameObject& operator=(GameObject&& other) noexcept;
    ~GameObject();

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // 0 when this game object holds no handle.
    uint32_t getGCHandle() const { return gchandle; }
    // The managed half as it is now; null without a handle. Inline: the
    // update pass asks once per game object per frame.
    MonoObject* getManagedObject() const { return gchandle == 0 ? nullptr : mono_gchandle_get_target(gchandle); }

private:
    void release() noexcept;

    uint32_t gchandle = 0;

public:
    Transform transform;
};

}  // namespace pelko::game
