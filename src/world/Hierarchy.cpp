/*
 * Keeps parent and child links beside the object pool and carries transform changes down the tree.
 * The pool holds world transforms, while the links hold a child's values relative to its parent. A
 * change updates both for the slot itself, then placeDescendants recomputes the world values below
 * it from their stored local ones.
 */
#include "world/Hierarchy.h"

#include "world/TransformMath.h"

namespace pelko::world {

namespace {

// Position and scale read `xy`, rotation reads `degrees`; the other argument is ignored.
void setValue(game::Transform& transform, Hierarchy::Value value, game::Vector2 xy, double degrees) {
    switch (value) {
        case Hierarchy::Value::position: transform.position = xy; break;
        case Hierarchy::Value::rotation: transform.rotation_degrees = degrees; break;
        case Hierarchy::Value::scale: transform.scale = xy; break;
    }
}

}  // namespace

Hierarchy::Hierarchy(game::GameObjectPool& pool)
    : pool(pool), links(std::make_unique<Links[]>(pool.getCapacity())) {}

// The climb ends because setParent refuses any link that would close a loop.
bool Hierarchy::isSelfOrAncestor(uint32_t ancestor, uint32_t slot) const {
    for (uint32_t at = slot; at != none; at = links[at].parent)
        if (at == ancestor) return true;
    return false;
}

Hierarchy::Refusal Hierarchy::setParent(uint32_t slot, uint32_t parent) {
    // Returning early keeps the slot's place among its siblings, where relinking would move it to
    // the end.
    if (parent == links[slot].parent) return Refusal::none;
    game::Transform local = worldOf(slot);
    if (parent != none) {
        if (isSelfOrAncestor(slot, parent)) return Refusal::own_ancestor;
        // Both refusals come before unlink, so a refused call leaves the old links whole.
        const std::optional<game::Transform> relative = world::localOf(worldOf(parent), worldOf(slot));
        if (!relative) return Refusal::parent_not_invertible;
        local = *relative;
    }
    // Only the slot's own parent and sibling links are cleared; its children stay attached and
    // come along. No world transform changes, so the descendants need no placing.
    unlink(slot);
    Links& entry = links[slot];
    entry.local = local;
    if (parent == none) return Refusal::none;
    entry.parent = parent;
    Links& above = links[parent];
    entry.previous_sibling = above.last_child;
    if (above.last_child != none) links[above.last_child].next_sibling = slot;
    else above.first_child = slot;
    above.last_child = slot;
    return Refusal::none;
}

game::Transform Hierarchy::localOf(uint32_t slot) const {
    const Links& entry = links[slot];
    return entry.parent == none ? pool.get(slot).transform : entry.local;
}

bool Hierarchy::setWorld(uint32_t slot, Value value, game::Vector2 xy, double degrees) {
    // A copy, so that the pool is untouched if the parent turns out not to be invertible.
    game::Transform world = worldOf(slot);
    setValue(world, value, xy, degrees);
    const uint32_t parent = links[slot].parent;
    if (parent != none) {
        const std::optional<game::Transform> local = world::localOf(worldOf(parent), world);
        if (!local) return false;
        links[slot].local = *local;
        // What the parent can reach, which differs from what was asked
        // only by rounding.
        world = world::worldOf(worldOf(parent), *local);
        // Puts the requested value back over the recomputed one, so reading it returns exactly
        // what was set.
        setValue(world, value, xy, degrees);
    }
    worldOf(slot) = world;
    placeDescendants(slot);
    return true;
}

void Hierarchy::setLocal(uint32_t slot, Value value, game::Vector2 xy, double degrees) {
    Links& entry = links[slot];
    if (entry.parent == none) {
        setValue(worldOf(slot), value, xy, degrees);
    } else {
        setValue(entry.local, value, xy, degrees);
        // Takes the z_order now in the pool, so that composing does not use one stored earlier in
        // the local values.
        entry.local.z_order = worldOf(slot).z_order;
        worldOf(slot) = world::worldOf(worldOf(entry.parent), entry.local);
    }
    placeDescendants(slot);
}

void Hierarchy::worldWritten(uint32_t slot) {
    Links& entry = links[slot];
    if (entry.parent != none) {
        if (const std::optional<game::Transform> local = world::localOf(worldOf(entry.parent), worldOf(slot)))
            entry.local = *local;
    }
    placeDescendants(slot);
}

void Hierarchy::placeDescendants(uint32_t slot) {
    // Depth first without a stack: down to the first child, on to the next
    // sibling, back up through the parents, and never above `slot`.
    uint32_t at = links[slot].first_child;
    while (at != none) {
        Links& entry = links[at];
        entry.local.z_order = worldOf(at).z_order;
        // The parent's world transform must already be up to date, which the parent-first walk
        // ensures. For a slot with children B and C, where B has a child D, the order is B, D, C;
        // climbing from C reaches the slot and ends the walk.
        worldOf(at) = world::worldOf(worldOf(entry.parent), entry.local);
        if (entry.first_child != none) {
            at = entry.first_child;
            continue;
        }
        while (at != slot && links[at].next_sibling == none) at = links[at].parent;
        if (at == slot) break;
        at = links[at].next_sibling;
    }
}

// Joins the two neighbours to each other; where one is missing, the parent's first or last child
// is moved instead. Taking B from A, B, C links A with C, and taking A makes B the first child.
void Hierarchy::unlink(uint32_t slot) {
    Links& entry = links[slot];
    if (entry.parent == none) return;
    Links& above = links[entry.parent];
    if (entry.previous_sibling != none) links[entry.previous_sibling].next_sibling = entry.next_sibling;
    else above.first_child = entry.next_sibling;
    if (entry.next_sibling != none) links[entry.next_sibling].previous_sibling = entry.previous_sibling;
    else above.last_child = entry.previous_sibling;
    entry.parent = entry.next_sibling = entry.previous_sibling = none;
}

void Hierarchy::remove(uint32_t slot) {
    unlink(slot);
    for (uint32_t child = links[slot].first_child; child != none;) {
        Links& entry = links[child];
        // Read before the links are cleared, or the walk would stop after one child. The
        // children's world transforms in the pool are left alone, which is why they stay in place.
        const uint32_t next = entry.next_sibling;
        entry.parent = entry.next_sibling = entry.previous_sibling = none;
        child = next;
    }
    // Leaves the entry blank, so an object that later takes this slot starts with no parent or
    // children.
    links[slot] = Links{};
}

}  // namespace pelko::world
