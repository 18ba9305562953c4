#pragma once

// Which sprite lies under a point of the window, as the sprite pass draws
// them, and where a sprite's corners are on screen.

#include <array>
#include <cstdint>

#include "game/GameObjectPool.h"
#include "game/Sprites.h"
#include "game/Transform.h"

namespace pelko::game {

// The corners of a sprite's rectangle on screen, in order around it:
// centred on the position, size times scale, turned by rotation_degrees
// counter-clockwise.
std::array<Vector2, 4> spriteCorners(const Sprite& sprite, const Transform& transform);

// Whether `point` lies on the sprite's turned and scaled rectangle.
bool spriteCovers(const Sprite& sprite, const Transform& transform, Vector2 point);

// The slot of the topmost drawn sprite whose rectangle covers `point`, a
// point of the window, as the sprites' view draws them: of
// those, the highest z_order and, among equal ones, the highest slot, which
// the pass draws last. GameObjectPool::no_index when none does. Sprites that
// are hidden or have no texture yet are not drawn and are not found.
uint32_t pickSprite(const Sprites& sprites, GameObjectPool& pool, Vector2 point);

}  // namespace pelko::game
