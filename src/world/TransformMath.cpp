/*
 * Carries a child's position out through its parent as scale, then turn, then move; localOf undoes
 * the same steps in reverse. The two share turn and mirrors, so a change to order or sign in one
 * needs its counterpart in the other.
 */
#include "world/TransformMath.h"

#include <cmath>
#include <numbers>

namespace pelko::world {

namespace {

// Two negative factors make a half turn, not a mirror image: (-1, 1) mirrors, (-1, -1) doesn't.
bool mirrors(const game::Transform& transform) { return (transform.scale.x < 0.0f) != (transform.scale.y < 0.0f); }

// Counter-clockwise on screen, where y points down.
void turn(double degrees, double& x, double& y) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // Kept apart from x, because the next line still needs the old x. At 90 degrees (1, 0) becomes
    // (0, -1), which is up.
    const double turned_x = x * c + y * s;
    y = -x * s + y * c;
    x = turned_x;
}

}  // namespace

game::Transform worldOf(const game::Transform& parent, const game::Transform& local) {
    // With a parent at (10, 20), scale 2, turned 90 degrees, a local (5, 0) scales to (10, 0),
    // turns to (0, -10) and lands at (10, 10).
    double x = static_cast<double>(parent.scale.x) * local.position.x;
    double y = static_cast<double>(parent.scale.y) * local.position.y;
    turn(parent.rotation_degrees, x, y);
    game::Transform world = local;
    world.position = {static_cast<float>(parent.position.x + x), static_cast<float>(parent.position.y + y)};
    world.rotation_degrees = parent.rotation_degrees + (mirrors(parent) ? -local.rotation_degrees : local.rotation_degrees);
    world.scale = {parent.scale.x * local.scale.x, parent.scale.y * local.scale.y};
    return world;
}

std::optional<game::Transform> localOf(const game::Transform& parent, const game::Transform& world) {
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) return std::nullopt;
    double x = static_cast<double>(world.position.x) - parent.position.x;
    double y = static_cast<double>(world.position.y) - parent.position.y;
    turn(-parent.rotation_degrees, x, y);
    game::Transform local = world;
    local.position = {static_cast<float>(x / parent.scale.x), static_cast<float>(y / parent.scale.y)};
    const double turned = world.rotation_degrees - parent.rotation_degrees;
    local.rotation_degrees = mirrors(parent) ? -turned : turned;
    local.scale = {world.scale.x / parent.scale.x, world.scale.y / parent.scale.y};
    return local;
}

}  // namespace pelko::world
