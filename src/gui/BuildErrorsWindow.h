#pragma once

#include <string>

namespace pelko::gui {

// The "Build failed" window over a game whose new build didn't compile: the
// compiler's messages, and that the game goes on with its last good build.
void drawBuildErrorsWindow(const std::string& compiler_messages);

}  // namespace pelko::gui
