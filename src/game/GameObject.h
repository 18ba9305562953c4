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
    // The id of no game object: the id of a free slot, and of a game object
    // that has been destroyed but not yet taken out of its slot.
    static constexpr uint64_t no_id = ~uint64_t{0};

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

    // A reload's new managed half, held beside the current one until the
    // reload commits (it becomes the managed half and the old one is let go)
    // or gives up (it is let go). One at a time.
    void stageManagedObject(MonoObject* managed_object);
    bool hasStagedObject() const { return staged_gchandle != 0; }
    void commitStagedObject() noexcept;
    void dropStagedObject() noexcept;

private:
    void release() noexcept;

    uint32_t gchandle = 0;
    // In the padding before `id`: the slot stays as large as it was.
    uint32_t staged_gchandle = 0;

public:
    // Set by the engine once the game object has its slot. Managed code reads
    // it in place to tell whether its object still lives here.
    uint64_t id = no_id;
    Transform transform;
};

}  // namespace pelko::game
