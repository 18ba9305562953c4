#pragma once

#include <string>

namespace pelko::gui {

// The "Build failed" window over a game whose new build didn't compile, or
// whose new code couldn't take the scene over in a reload: the compiler's
// messages or the reload's failure, and that the game goes on with the code
// it ran. Either may be empty.
void drawBuildErrorsWindow(const std::string& compiler_messages, const std::string& reload_failure = {});

}  // namespace pelko::gui
