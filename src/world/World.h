#pragma once

// Where the game objects stand in the game's world, besides their
// transforms: who is whose parent, what they are called, and the camera
// the world is seen through.

#include "game/GameObjectPool.h"
#include "world/Camera.h"
#include "world/Hierarchy.h"
#include "world/ObjectNames.h"

namespace pelko::world {

struct World {
    explicit World(game::GameObjectPool& pool) : hierarchy(pool), names(pool.getCapacity()) {}

    // The slot's game object leaves the game.
    void remove(uint32_t slot) {
        hierarchy.remove(slot);
        names.remove(slot);
    }

    Hierarchy hierarchy;
    ObjectNames names;
    Camera camera;
    // Scene.Reload asked for the game to start afresh before the next frame.
    bool restart_requested = false;
};

}  // namespace pelko::world
