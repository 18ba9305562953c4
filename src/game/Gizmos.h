#pragma once

#include <SDL.h>

#include <vector>

#include "game/Transform.h"
#include "game/View.h"

namespace pelko::game {

// The game's debug lines: lines, rectangle outlines and circles that game
// code adds during an update pass, drawn over the sprites in every frame
// until the next pass begins, so that they stay while the game is paused.
// Positions are in the sprites' space. An empty list draws nothing and
// costs a comparison.
class Gizmos {
public:
    Gizmos();

    // Off, nothing is added: a shipped game draws none unless asked to.
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

    void line(Vector2 from, Vector2 to, SDL_Color color);
    // A closed outline of segments short enough to look round at any
    // radius; a radius that isn't positive and finite adds nothing.
    void circle(Vector2 center, float radius, SDL_Color color);
    // Lines added before the pass go: called as each update pass begins.
    void clear() { lines.clear(); }
    // Over whatever the renderer holds, in the order added; the renderer's
    // draw colour and blend mode are left as they were.
    // In world space: through the view's camera, as the sprites are.
    void draw(SDL_Renderer* renderer, const View& view) const;

    size_t lineCount() const { return lines.size(); }

private:
    struct Line {
        Vector2 from;
        Vector2 to;
        SDL_Color color;
    };

    std::vector<Line> lines;
    bool enabled = true;
};

}  // namespace pelko::game
