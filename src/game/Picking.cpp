/*
 * Answers hit tests by rebuilding the rectangle that a sprite occupies from its size, scale,
 * position and rotation. Corners and the cover test share one frame of half extents and turn, so
 * both describe the same rectangle. The pick walks the pool in slot order, maps each candidate's
 * transform through the sprites' current view and keeps the best slot found so far.
 */
#include "game/Picking.h"

#include <cmath>
#include <numbers>

namespace pelko::game {

namespace {

struct Frame {
    float cos, sin, half_width, half_height;
};

// The sprite's half extents and its turn. Counter-clockwise on screen with
// y down is clockwise in the plane's own terms, hence the sign.
Frame frameOf(const Sprite& sprite, const Transform& transform) {
    // At 90 degrees cos is 0 and sin is -1, so the offset (10, 0) lands at (0, -10), above the
    // position because y points down.
    const double radians = transform.rotation_degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians)),
            std::abs(sprite.size.x * transform.scale.x) * 0.5f, std::abs(sprite.size.y * transform.scale.y) * 0.5f};
}

}  // namespace

// The order is that of the unturned rectangle: top left, top right, bottom right, bottom left.
// Half extents are absolute values, so a mirrored sprite gives the same corners.
std::array<Vector2, 4> spriteCorners(const Sprite& sprite, const Transform& transform) {
    const Frame frame = frameOf(sprite, transform);
    const auto corner = [&](float x, float y) {
        return Vector2{transform.position.x + x * frame.cos - y * frame.sin,
                       transform.position.y + x * frame.sin + y * frame.cos};
    };
    return {corner(-frame.half_width, -frame.half_height), corner(frame.half_width, -frame.half_height),
            corner(frame.half_width, frame.half_height), corner(-frame.half_width, frame.half_height)};
}

bool spriteCovers(const Sprite& sprite, const Transform& transform, Vector2 point) {
    const Frame frame = frameOf(sprite, transform);
    const float dx = point.x - transform.position.x, dy = point.y - transform.position.y;
    // Turned back into the sprite's own axes.
    const float x = dx * frame.cos + dy * frame.sin;
    const float y = -dx * frame.sin + dy * frame.cos;
    // Edges count as covered. The checks above zero are needed because a sprite without extent
    // would otherwise cover its own centre, 0 <= 0.
    return std::abs(x) <= frame.half_width && std::abs(y) <= frame.half_height && frame.half_width > 0.0f &&
           frame.half_height > 0.0f;
}

uint32_t pickSprite(const Sprites& sprites, GameObjectPool& pool, Vector2 point) {
    uint32_t best = GameObjectPool::no_index;
    // Meaningful only once best is set. The loop tests best first, so a sprite at z_order -3 isn't
    // turned away by this initial 0.
    int32_t best_z = 0;
    for (auto at = pool.begin(); at != pool.end(); ++at) {
        const uint32_t slot = at.getIndex();
        if (at->id == GameObject::no_id || !sprites.has(slot)) continue;
        const Sprite& sprite = sprites.get(slot);
        if (!sprite.visible || sprite.texture == nullptr) continue;
        const Transform transform = onWindow(sprites.currentView(), sprite.screen_space, at->transform);
        // Slots come in ascending order: an equal z_order later lies on top.
        if (best != GameObjectPool::no_index && transform.z_order < best_z) continue;
        if (!spriteCovers(sprite, transform, point)) continue;
        best = slot;
        best_z = transform.z_order;
    }
    return best;
}

}  // namespace pelko::game
