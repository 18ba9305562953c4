#pragma once

#include <cstdint>

namespace pelko::game {

// The game's time, as game code reads it (Pelko.Time): it moves with update
// passes only, so it stands still while the game is paused.
struct GameClock {
    // The frame time of the pass in progress, or of the last one, times
    // `scale`: what game code and its Update see.
    double delta_seconds = 0.0;
    // The same frame time as the window's clock measured it.
    double unscaled_delta_seconds = 0.0;
    // How fast game time runs: 1 as the window's clock, 0 stands still.
    double scale = 1.0;
    // The sum of the frame times of all update passes so far, this one
    // included.
    double total_seconds = 0.0;
    // The update passes so far, this one included.
    int64_t frame_count = 0;

    void advance(double frame_seconds) {
        unscaled_delta_seconds = frame_seconds;
        delta_seconds = frame_seconds * scale;
        total_seconds += delta_seconds;
        ++frame_count;
    }
};

}  // namespace pelko::game
