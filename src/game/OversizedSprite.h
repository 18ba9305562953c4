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
    // The position, where the anchor stands and about which it turns.
    double position_x, position_y;
    // Size times scale: a negative one mirrors.
    double width, height;
    // Counter-clockwise on screen.
    double rotation_degrees;
    // The point of the image on the position, as a share of its size.
    float anchor_x = 0.5f, anchor_y = 0.5f;
    // The part of the texture drawn, as shares of its size (0 to 1).
    float source_left = 0, source_top = 0, source_right = 1, source_bottom = 1;
    // Multiplies the image's colour and alpha. SDL leaves the texture's own
    // colour and alpha out of geometry, so the tint goes into the corners.
    SDL_Color color{255, 255, 255, 255};
};

// A sprite whose position's coordinates and size times scale add up, in
// magnitude, to more than this many pixels is drawn the oversized way.
inline constexpr double oversized_sprite_reach = 1 << 20;

// Draws the part of `sprite` that lies within the renderer's output; SDL's
// result, 0 when done (also when nothing of it can be seen).
int drawOversizedSprite(SDL_Renderer* renderer, const OversizedSprite& sprite);

}  // namespace pelko::game
