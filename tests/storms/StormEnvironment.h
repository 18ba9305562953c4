#pragma once

#include <imgui.h>

#include "Engine.h"

// The one Engine of the storm tests, set up as pelko's main sets it up (the
// example game object, the turtle scene as the frame callback), plus a game
// object whose update fails on demand. The managed runtime starts once per
// process, so every storm shares it.
namespace pelko::storms {

Engine& engine();

// Opens the main window unless it is open. Presentation does not wait for
// the display here: a storm is thousands of frames, and the vertical sync
// would only add waiting to each.
void ensureWindowOpen();
// Tells the environment that the loop closed the window.
void windowClosed();

// Runs frames as the loop does (events, then one frame), without the cap.
void frames(int count);
// A left click at `at`, spread over frames so the UI sees the pointer arrive,
// then press and release.
void click(ImVec2 at);

// Turns the failing update of PelkoStorms.ThrowEveryUpdate on or off, and
// counts its failures so far.
void setThrowing(bool enabled);
long long failedUpdates();
// Updates seen by the example game object's Pelko.ExampleComponent.
unsigned long long exampleFrames();

}  // namespace pelko::storms
