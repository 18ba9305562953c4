#pragma once

#include "gui/FrameStats.h"

namespace pelko::gui {

// The "Stats" window: frame times as a plot, the passes' times, counts and
// the managed heap. Its close button writes false to *open.
void drawStatsWindow(const FrameStats& stats, bool* open);

}  // namespace pelko::gui
