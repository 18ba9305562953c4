#pragma once

#include <imgui.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "mono/Assembly.h"

// The one Engine of a test binary declared with pelko_add_test(... ENGINE).
// The managed runtime it hosts starts only once per process, so every test
// of the binary shares it. Before the first test the host starts it up in
// main's order: the resources, the Engine, init (unless the binary leaves
// it out); after the last test it closes the window if a test left it open
// and destroys the Engine.
namespace pelko::test {

// What a binary adds to that start-up. Every step is optional.
struct EngineSetup {
    // Right after the Engine is constructed, before init.
    std::function<void(Engine&)> constructed{};
    // False for tests of the frame loop and the window, which need no game:
    // the game assembly is not loaded and no managed method bound.
    bool init = true;
    // An assembly of test fixtures, loaded after init (see fixtures()).
    std::string fixtures{};
    // Last: game objects, components, the frame callback.
    std::function<void(Engine&)> ready{};
    // False: presenting does not wait for the display, for binaries that
    // run thousands of frames.
    bool vsync = true;
};

// Registers the binary's additions; declared once, at namespace scope:
//   const pelko::test::RegisterEngineSetup setup({.fixtures = "GameFixtures.dll"});
class RegisterEngineSetup {
public:
    explicit RegisterEngineSetup(EngineSetup setup);
};

Engine& engine();
// True when the binary runs with PELKO_TEST_PER_OBJECT_UPDATES=1: the host
// then leaves the managed update pass unbound after init, and the engine
// updates one game object at a time, as it does for a game assembly
// written from the contract alone.
bool perObjectUpdates();
// What constructing the Engine and its init wrote to standard output.
const std::string& startOutput();
// The registered fixture assembly.
Mono::Assembly& fixtures();

// Opens the main window unless it is open, with the window's settings at
// their defaults and no settings file read or written. A test that ran the
// loop to its end finds a new window here.
void ensureWindowOpen();
// Runs frames the way the loop does, without its cap: poll the events, then
// one frame.
void frames(int count);
// A left click at `at`, spread over frames so the UI sees the pointer
// arrive, then the press and the release.
void click(ImVec2 at);
// Moves the pointer from `from` to `to` over `steps` frames, as a hand
// does; with the button held down this is a drag.
void moveAlong(ImVec2 from, ImVec2 to, int steps);
// The left button pressed at `from` and held while the pointer moves to
// `to`. The drag goes on: the caller looks at its frames, may move on with
// moveAlong, and ends it with releaseAt.
void pressAndDrag(ImVec2 from, ImVec2 to, int steps);
void releaseAt(ImVec2 at);

}  // namespace pelko::test
