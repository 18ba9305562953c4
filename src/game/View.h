#pragma once

// How the sprite pass maps what it draws onto the window: world positions
// through the camera, screen-space ones through the logical size alone.

#include <SDL.h>

#include "game/Transform.h"

namespace pelko::game {

// A turn, a uniform scale and a shift, as one affine map of positions, and
// what it does to a sprite drawn there.
struct ViewMapping {
    double xx = 1.0, xy = 0.0, yx = 0.0, yy = 1.0;
    double tx = 0.0, ty = 0.0;
    // Multiplies sizes, and is added to rotations (counter-clockwise, in
    // degrees).
    float scale = 1.0f;
    double rotation_degrees = 0.0;

    Vector2 apply(Vector2 point) const {
        return {static_cast<float>(xx * point.x + xy * point.y + tx), static_cast<float>(yx * point.x + yy * point.y + ty)};
    }
};

struct View {
    // Nothing to map: world positions are window pixels, as they are until
    // a game takes the camera or a logical size.
    bool identity = true;
    ViewMapping world;
    ViewMapping screen;
    // A logical size letterboxed in the window: the window outside `area`
    // is black and sprites are clipped to it.
    bool letterboxed = false;
    SDL_Rect area{};
};

// Where `transform` is drawn on the window: for picking and outlines, which
// work in the window's pixels.
inline Transform onWindow(const View& view, bool screen_space, const Transform& transform) {
    if (view.identity) return transform;
    const ViewMapping& mapping = screen_space ? view.screen : view.world;
    Transform drawn = transform;
    drawn.position = mapping.apply(transform.position);
    drawn.scale = {transform.scale.x * mapping.scale, transform.scale.y * mapping.scale};
    drawn.rotation_degrees += mapping.rotation_degrees;
    return drawn;
}

}  // namespace pelko::game
