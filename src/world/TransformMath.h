#pragma once

// The maths of parents and children: a child's world transform from its
// parent's and its own local one, and back.
//
// A parent moves, turns and scales its children's positions with it.
// Rotations add, and scales multiply axis by axis. A parent mirrored on one
// axis (one negative scale factor) turns its children the other way. A
// parent of unequal scale factors stretches where its children stand but
// not their own turned shapes, which one rotation and one scale can't
// describe.

#include <optional>

#include "game/Transform.h"

namespace pelko::world {

// The world transform of a child with `local` under a parent at `parent`;
// the child's own z_order.
game::Transform worldOf(const game::Transform& parent, const game::Transform& local);

// The local transform that puts a child of `parent` at `world`: the inverse
// of worldOf. None when the parent's scale is 0 on an axis, where no local
// value reaches every world value.
std::optional<game::Transform> localOf(const game::Transform& parent, const game::Transform& world);

}  // namespace pelko::world
