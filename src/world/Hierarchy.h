#pragma once

// Parents and children among the game objects. The pool's transforms stay
// the world values, which the sprite pass, picking and the inspector read as
// they always have; a child's values relative to its parent live here, one
// entry per slot taken at construction, and every change of a parent is
// carried down to its descendants at once. Objects that are nobody's
// parent or child cost nothing here.

#include <cstdint>
#include <memory>

#include "game/GameObjectPool.h"
#include "game/Transform.h"

namespace pelko::world {

class Hierarchy {
public:
    static constexpr uint32_t none = game::GameObjectPool::no_index;

    // What of a transform a change sets.
    enum class Value { position, rotation, scale };

    // Entries for every slot of `pool`, which must outlive this.
    explicit Hierarchy(game::GameObjectPool& pool);

    Hierarchy(const Hierarchy&) = delete;
    Hierarchy& operator=(const Hierarchy&) = delete;

    uint32_t parentOf(uint32_t slot) const { return links[slot].parent; }
    uint32_t firstChildOf(uint32_t slot) const { return links[slot].first_child; }
    uint32_t nextSiblingOf(uint32_t slot) const { return links[slot].next_sibling; }
    // Whether `ancestor` is `slot` or stands above it.
    bool isSelfOrAncestor(uint32_t ancestor, uint32_t slot) const;

    // What the parent of `slot` may be, as setParent checks it.
    enum class Refusal { none, own_ancestor, parent_not_invertible };
    // Makes `parent` (or none) the parent of `slot`, which stays where it
    // is in the world; it becomes its parent's last child. Refused, changing
    // nothing, when `slot` is `parent` or an ancestor of it, or when the
    // parent's scale is 0 on an axis.
    Refusal setParent(uint32_t slot, uint32_t parent);

    // The transform of `slot` relative to its parent; its world transform
    // when it has none.
    game::Transform localOf(uint32_t slot) const;
    // Sets one world or local value of `slot` and moves its descendants
    // with it. False, changing nothing, for a world value under a parent of
    // scale 0 on an axis.
    bool setWorld(uint32_t slot, Value value, game::Vector2 xy, double degrees);
    void setLocal(uint32_t slot, Value value, game::Vector2 xy, double degrees);
    // The world transform of `slot` was written directly (by the
    // inspector): its local values follow it, and its descendants move.
    void worldWritten(uint32_t slot);

    // `slot` leaves the game: it leaves its parent, and its children stay
    // where they are in the world, without a parent.
    void remove(uint32_t slot);

private:
    struct Links {
        uint32_t parent = none;
        uint32_t first_child = none;
        uint32_t last_child = none;
        uint32_t next_sibling = none;
        uint32_t previous_sibling = none;
        // Relative to the parent; meaningful only with one.
        game::Transform local;
    };

    game::Transform& worldOf(uint32_t slot) { return pool.get(slot).transform; }
    void unlink(uint32_t slot);
    // Every descendant of `slot` placed anew from its local values, parents
    // before their children.
    void placeDescendants(uint32_t slot);

    game::GameObjectPool& pool;
    std::unique_ptr<Links[]> links;
};

}  // namespace pelko::world
