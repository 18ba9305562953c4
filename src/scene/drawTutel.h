#pragma once

#include <cstdint>

namespace pelko {
class Engine;
}

// The turtle scene: the embedded "tutel.png" drawn at (100, 100), 400 x 400,
// turned 45 degrees counter-clockwise every `fps_max` calls. Needs an open
// main window and a begun frame; the sprite lies beneath the UI.
void drawTutel(pelko::Engine& engine);

namespace pelko::tutel {

// The call counter after `count`: one more, and back to 0 after the largest
// value instead of overflowing.
int32_t nextCount(int32_t count);

// The sprite's angle in radians for the `count`-th call: one 45-degree step
// per `fps_max` calls, reduced to a whole turn so that the float keeps the
// steps exact however long the program runs. An `fps_max` of 0 holds the
// sprite still; a negative one steps clockwise.
float angle(int32_t count, int32_t fps_max);

}  // namespace pelko::tutel
