#pragma once

#include <imgui.h>

#include "Engine.h"

// The one Engine of the engine tests: the managed runtime it hosts starts
// only once per process, so every test shares it. Its window is opened on
// demand and reopened after a test that ended the loop.
namespace pelko::test {

Engine& engine();
void ensureWindowOpen();
// Tells the environment that the loop closed the window.
void windowClosed();
// Runs frames the way the loop does: poll the events, then one frame.
void frames(int count);
// A left click at `at`, spread over frames so the UI sees press and release.
void click(ImVec2 at);

}  // namespace pelko::test
