#pragma once

#include "gui/MainWindow.h"

namespace pelko {

// The game's assets/icon.png, when it has one, as the open window's icon. An
// icon that won't decode is reported and the window keeps the default.
void useGameIcon(gui::MainWindow& window);

}  // namespace pelko
