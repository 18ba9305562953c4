#pragma once

// The colours the drawing tests paint with and look for, and how they
// compare what they read back: a software rasteriser's filtering leaves a
// few levels either way.

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace pelko::test::colours {

// The window's clear colour behind every sprite.
inline constexpr SDL_Color clear_colour{35, 35, 50, 255};
inline constexpr SDL_Color red{255, 0, 0, 255};
inline constexpr SDL_Color green{0, 255, 0, 255};
inline constexpr SDL_Color blue{0, 0, 255, 255};
inline constexpr SDL_Color white{255, 255, 255, 255};

// Alpha is left out: what is read back from the screen is opaque.
inline bool same(SDL_Color a, SDL_Color b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace pelko::test::colours
