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

// A sprite whose position's coordinates and size times scale add up, in
// magnitude, to more than this many pixels is drawn the oversized way.
inline constexpr double oversized_sprite_reach = 1 << 20;

// Draws the part of `sprite` that lies within the renderer's output; SDL's
// result, 0 when done (also when nothing of it can be seen).
int drawOversizedSprite(SDL_Renderer* renderer, const OversizedSprite& sprite);

}  // namespace pelko::game
