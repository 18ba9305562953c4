#include "game/OversizedSprite.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace pelko::game {

namespace {

// A corner of the visible part: where it is on screen, and which point of
// the texture lies there (0 to 1 across the image).
struct Corner {
    double x, y, u, v;
};

// A convex polygon of at most eight corners: a rectangle cut by the four
// sides of a box gains at most one corner per side.
struct Polygon {
    std::array<Corner, 8> corners;
    size_t count = 0;
};

Corner between(const Corner& a, const Corner& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// The part of `polygon` on the inner side of one side of the box: where
// `distance` (the signed distance from that side, positive inside) is >= 0.
// A corner made on the side lies on it exactly.
template <typename Distance, typename OnSide>
Polygon keepInside(const Polygon& polygon, Distance distance, OnSide on_side) {
    Polygon kept;
    for (size_t i = 0; i < polygon.count; ++i) {
        const Corner& a = polygon.corners[i];
        const Corner& b = polygon.corners[(i + 1) % polygon.count];
        const double da = distance(a), db = distance(b);
        if (da >= 0) kept.corners[kept.count++] = a;
        if ((da >= 0) != (db >= 0)) kept.corners[kept.count++] = on_side(between(a, b, da / (da - db)));
    }
    return kept;
}

}  // namespace

int drawOversizedSprite(SDL_Renderer* renderer, const OversizedSprite& sprite) {
    int output_width = 0, output_height = 0;
    if (SDL_GetRendererOutputSize(renderer, &output_width, &output_height) != 0) return -1;

    // The sprite's corners on screen, turned as SDL turns a copy: clockwise
    // on screen by the negated rotation. The angle is reduced first, which
    // is exact, so that sine and cosine see a small one.
    const double radians = -std::fmod(sprite.rotation_degrees, 360.0) * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    const double half_width = std::abs(sprite.width) * 0.5, half_height = std::abs(sprite.height) * 0.5;
    // A negative size mirrors: the texture runs the other way along that side.
    const double u0 = sprite.width < 0 ? 1 : 0, v0 = sprite.height < 0 ? 1 : 0;
    Polygon polygon;
    const std::array<Corner, 4> local = {
        {{-half_width, -half_height, u0, v0},
         {half_width, -half_height, 1 - u0, v0},
         {half_width, half_height, 1 - u0, 1 - v0},
         {-half_width, half_height, u0, 1 - v0}}};
    for (const Corner& corner : local)
        polygon.corners[polygon.count++] = {sprite.centre_x + corner.x * cosine - corner.y * sine,
                                            sprite.centre_y + corner.x * sine + corner.y * cosine, corner.u,
                                            corner.v};

    // Cut to the output and a margin, so that no edge of what is drawn lies
    // on screen unless the sprite's own does.
    constexpr double margin = 64;
    const double left = -margin, top = -margin;
    const double right = output_width + margin, bottom = output_height + margin;
    polygon = keepInside(polygon, [&](const Corner& c) { return c.x - left; },
                         [&](Corner c) {
                             c.x = left;
                             return c;
                         });
    polygon = keepInside(polygon, [&](const Corner& c) { return right - c.x; },
                         [&](Corner c) {
                             c.x = right;
                             return c;
                         });
    polygon = keepInside(polygon, [&](const Corner& c) { return c.y - top; },
                         [&](Corner c) {
                             c.y = top;
                             return c;
                         });
    polygon = keepInside(polygon, [&](const Corner& c) { return bottom - c.y; },
                         [&](Corner c) {
                             c.y = bottom;
                             return c;
                         });
    if (polygon.count < 3) return 0;

    // A fan of triangles from the first corner.
    std::array<SDL_Vertex, 3 * 6> vertices{};
    int count = 0;
    const auto vertex = [](const Corner& c) {
        return SDL_Vertex{{static_cast<float>(c.x), static_cast<float>(c.y)},
                          {255, 255, 255, 255},
                          {static_cast<float>(c.u), static_cast<float>(c.v)}};
    };
    for (size_t i = 1; i + 1 < polygon.count; ++i) {
        vertices[count++] = vertex(polygon.corners[0]);
        vertices[count++] = vertex(polygon.corners[i]);
        vertices[count++] = vertex(polygon.corners[i + 1]);
    }
    return SDL_RenderGeometry(renderer, sprite.texture, vertices.data(), count, nullptr, 0);
}

}  // namespace pelko::game
