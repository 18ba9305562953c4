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
    // A negative size mirrors: the texture runs the other way along that
    // side, and the anchor lies as far from the other edge.
    const bool mirrored_x = sprite.width < 0, mirrored_y = sprite.height < 0;
    const double width = std::abs(sprite.width), height = std::abs(sprite.height);
    const double left = -width * (mirrored_x ? 1.0 - sprite.anchor_x : sprite.anchor_x);
    const double top = -height * (mirrored_y ? 1.0 - sprite.anchor_y : sprite.anchor_y);
    const double right = left + width, bottom = top + height;
    const double u0 = mirrored_x ? sprite.source_right : sprite.source_left;
    const double u1 = mirrored_x ? sprite.source_left : sprite.source_right;
    const double v0 = mirrored_y ? sprite.source_bottom : sprite.source_top;
    const double v1 = mirrored_y ? sprite.source_top : sprite.source_bottom;
    Polygon polygon;
    const std::array<Corner, 4> local = {
        {{left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}}};
    for (const Corner& corner : local)
        polygon.corners[polygon.count++] = {sprite.position_x + corner.x * cosine - corner.y * sine,
                                            sprite.position_y + corner.x * sine + corner.y * cosine, corner.u,
                                            corner.v};

    // Cut to the output and a margin, so that no edge of what is drawn lies
    // on screen unless the sprite's own does.
    constexpr double margin = 64;
    const double box_left = -margin, box_top = -margin;
    const double box_right = output_width + margin, box_bottom = output_height + margin;
    polygon = keepInside(polygon, [&](const Corner& c) { return c.x - box_left; },
                         [&](Corner c) {
                             c.x = box_left;
                             return c;
                         });
    polygon = keepInside(polygon, [&](const Corner& c) { return box_right - c.x; },
                         [&](Corner c) {
                             c.x = box_right;
                             return c;
                         });
    polygon = keepInside(polygon, [&](const Corner& c) { return c.y - box_top; },
                         [&](Corner c) {
                             c.y = box_top;
                             return c;
                         });
    polygon = keepInside(polygon, [&](const Corner& c) { return box_bottom - c.y; },
                         [&](Corner c) {
                             c.y = box_bottom;
                             return c;
                         });
    if (polygon.count < 3) return 0;

    // A fan of triangles from the first corner.
    std::array<SDL_Vertex, 3 * 6> vertices{};
    int count = 0;
    const auto vertex = [&sprite](const Corner& c) {
        return SDL_Vertex{{static_cast<float>(c.x), static_cast<float>(c.y)},
                          sprite.color,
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
