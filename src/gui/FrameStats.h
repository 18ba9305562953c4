#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pelko::gui {

// What the "Stats" window shows, gathered by the engine.
struct FrameStats {
    static constexpr int history = 300;

    // The last `history` frame times, oldest at `next` once it is full.
    std::array<float, history> frame_ms{};
    int next = 0;
    int filled = 0;
    double update_pass_ms = 0.0;
    double draw_pass_ms = 0.0;
    uint32_t game_objects = 0;
    uint32_t sprites = 0;
    int64_t heap_size = 0;
    int64_t heap_used = 0;
    int64_t collections = 0;

    void addFrame(float milliseconds) {
        frame_ms[static_cast<size_t>(next)] = milliseconds;
        next = (next + 1) % history;
        if (filled < history) ++filled;
    }
};

}  // namespace pelko::gui
