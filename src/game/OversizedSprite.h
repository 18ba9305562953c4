#pragma once

// Sprites too large for the renderer's own rotated copy. SDL hands the
// corners of a copy to the GPU as single-precision floats, and a sprite that
// reaches millions of pixels beyond the window loses its edges on the way:
// a sprite 1e30 pixels wide centred in the window covers half of it. Such a
// sprite is cut down in double precision to the part that can be seen, and
// that part is drawn as triangles with its own texture coordinates.

#include <SDL.h>

#include <cstdint>

namespace pelko::game {

struct OversizedSprite {
    // The sprite's place in the draw order.
    uint32_t place;
    SDL_Texture* texture;
    double centre_x, centre_y;
    // Size times scale: a negative one mirrors.
    double width, height;
    // Counter-clockwise on screen.
    double rotation_degrees;
};

// Beyond this many pixels from the window's origin a sprite's corners are
// drawn the oversized way.
inline constexpr double oversized_sprite_reach = 1 << 20;

inline bool isOversized(double centre_x, double centre_y, double width, double height) {
    const double reach = (width < 0 ? -width : width) + (height < 0 ? -height : height);
    return (centre_x < 0 ? -centre_x : centre_x) + reach > oversized_sprite_reach ||
           (centre_y < 0 ? -centre_y : centre_y) + reach > oversized_sprite_reach;
}

// Draws the part of `sprite` that lies within the renderer's output; SDL's
// result, 0 when done (also when nothing of it can be seen).
int drawOversizedSprite(SDL_Renderer* renderer, const OversizedSprite& sprite);

}  // namespace pelko::game
