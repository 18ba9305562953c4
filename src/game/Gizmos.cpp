/*
 * Stores debug shapes as plain line segments and draws them through the view's camera. Circles are
 * split up when added, so drawing knows only lines. Drawing leaves the list alone, so the same
 * lines can be drawn again until they are cleared.
 */
#include "game/Gizmos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/SDLException.h"

namespace pelko::game {

namespace {

// Room for a busy frame's lines, taken once: a scene that draws no more
// than this never allocates for them.
constexpr size_t reserved_lines = 4096;
// A segment of a circle spans about this many pixels.
constexpr float circle_segment_pixels = 4.0f;
// These bounds take over below a radius of about 8 and above about 163: small circles stay round,
// and huge ones add no more than 256 lines.
constexpr int min_circle_segments = 12;
constexpr int max_circle_segments = 256;

}  // namespace

Gizmos::Gizmos() { lines.reserve(reserved_lines); }

void Gizmos::line(Vector2 from, Vector2 to, SDL_Color color) {
    if (!enabled) return;
    lines.push_back({from, to, color});
}

void Gizmos::circle(Vector2 center, float radius, SDL_Color color) {
    // Written as a negation so that NaN, which fails every comparison, is turned away too.
    if (!enabled || !(radius > 0.0f) || !std::isfinite(radius)) return;
    const float around = 2.0f * std::numbers::pi_v<float> * radius / circle_segment_pixels;
    // A radius of 50 gives 314.16 / 4 = 78.5, so 79 segments. Clamping comes before the cast,
    // since converting a float too large for int is undefined.
    const int segments = static_cast<int>(std::clamp(std::ceil(around), float{min_circle_segments},
                                                     float{max_circle_segments}));
    // Starts at angle 0, and the last step reaches the full turn, which closes the outline.
    Vector2 previous{center.x + radius, center.y};
    for (int i = 1; i <= segments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 next{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
        lines.push_back({previous, next, color});
        previous = next;
    }
}

void Gizmos::draw(SDL_Renderer* renderer, const View& view) const {
    if (lines.empty() || renderer == nullptr) return;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int failed = 0;
    for (const Line& line : lines) {
        // SDL returns 0 on success and a negative number on failure, so or-ing the results
        // remembers a failure of either call.
        failed |= SDL_SetRenderDrawColor(renderer, line.color.r, line.color.g, line.color.b, line.color.a);
        const Vector2 from = view.identity ? line.from : view.world.apply(line.from);
        const Vector2 to = view.identity ? line.to : view.world.apply(line.to);
        failed |= SDL_RenderDrawLineF(renderer, from.x, from.y, to.x, to.y);
        // Leaves the loop instead of throwing here, so that the renderer's blend mode and colour
        // are put back first.
        if (failed != 0) break;
    }
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    if (failed != 0) PELKO_THROW(gui::SDLException_);
}

}  // namespace pelko::game
