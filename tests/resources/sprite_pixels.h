#pragma once

// Reading a renderer's pixels back and finding the turtle in them. The
// sprite's head has a colour nothing else in it has, so the centre of the
// head-coloured pixels tells where "up" went.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace pelko::test {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    SDL_Color at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool operator==(const Frame&) const = default;
};

// The whole current render target, as it is before presenting.
inline Frame readFrame(SDL_Renderer* renderer) {
    Frame frame;
    SDL_GetRendererOutputSize(renderer, &frame.width, &frame.height);
    frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), frame.width * 4) != 0) {
        frame.rgba.clear();
        frame.width = frame.height = 0;
    }
    return frame;
}

inline bool near(SDL_Color a, SDL_Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline bool isHead(SDL_Color c) { return near(c, {0xe8, 0xb8, 0x30, 255}, 24); }

// Centre of the head-coloured pixels of an RGBA image whose alpha is opaque
// (frames) or whose transparent pixels count as background (the sprite).
inline std::optional<SDL_FPoint> headCentre(const Frame& frame) {
    double sx = 0, sy = 0;
    long count = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const SDL_Color c = frame.at(x, y);
            if (c.a > 200 && isHead(c)) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
        }
    }
    if (count < 50) return std::nullopt;
    return SDL_FPoint{static_cast<float>(sx / count), static_cast<float>(sy / count)};
}

// The sprite's own pixels, decoded apart from the code under test.
inline Frame decodeSprite(const void* png, size_t size) {
    Frame frame;
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png, static_cast<int>(size)), 1);
    if (loaded == nullptr) return frame;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return frame;
    frame.width = rgba->w;
    frame.height = rgba->h;
    frame.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, frame.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return frame;
}

// Where a point of the sprite lands when the sprite is drawn into `dst` and
// turned by `radians` counter-clockwise on screen around `centre`
// (window coordinates, y down).
inline SDL_FPoint placeOnScreen(SDL_FPoint in_sprite, int sprite_w, int sprite_h, SDL_FRect dst, SDL_FPoint centre,
                                double radians) {
    const double x = dst.x + in_sprite.x * dst.w / sprite_w;
    const double y = dst.y + in_sprite.y * dst.h / sprite_h;
    const double dx = x - centre.x, dy = y - centre.y;
    const double c = std::cos(radians), s = std::sin(radians);
    return {static_cast<float>(centre.x + dx * c + dy * s), static_cast<float>(centre.y - dx * s + dy * c)};
}

inline double distance(SDL_FPoint a, SDL_FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The smallest box around every pixel that is not `background`; right and
// bottom stay -1 when there is none.
struct Box {
    int left, top, right, bottom;
};
inline Box drawnBox(const Frame& frame, SDL_Color background) {
    Box box{frame.width, frame.height, -1, -1};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (near(frame.at(x, y), background, 0)) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

}  // namespace pelko::test
