#pragma once

#include "support/EngineHost.h"

// The storm tests' Engine, set up as pelko's main sets it up (the example
// game object, the turtle scene as the frame callback), plus a game object
// whose update fails on demand. Presentation does not wait for the display:
// a storm is thousands of frames, and the vertical sync would only add
// waiting to each.
namespace pelko::storms {

// Turns the failing update of PelkoStorms.ThrowEveryUpdate on or off, and
// counts its failures so far.
void setThrowing(bool enabled);
long long failedUpdates();
// Updates seen by the example game object's Pelko.ExampleComponent.
unsigned long long exampleFrames();

}  // namespace pelko::storms
