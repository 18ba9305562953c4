#pragma once

#include <cstdint>

namespace pelko::game {

// The game's time, as game code reads it (Pelko.Time): it moves with update
// passes only, so it stands still while the game is paused.
struct GameClock {
    // The frame time of the pass in progress, or of the last one.
    double delta_seconds = 0.0;
    // The sum of the frame times of all update passes so far, this one
    // included.
    double total_seconds = 0.0;
    // The update passes so far, this one included.
    int64_t frame_count = 0;

    void advance(double frame_seconds) {
        delta_seconds = frame_seconds;
        total_seconds += frame_seconds;
        ++frame_count;
    }
};

}  // namespace pelko::game
