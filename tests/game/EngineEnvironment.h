#pragma once

#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "support/EngineHost.h"

// The engine's game object tests: the binary's one Engine, initialised, with
// the test components of GameFixtures.dll loaded.
namespace pelko::test {

// next_object_id of the Engine as constructed.
uint64_t initialNextObjectId();
MonoClass* fixtureClass(const std::string& name);
MonoClass* pelkoClass(const std::string& name);
// Everything the test components logged since the last call.
std::string takeLog();
// Erases every used slot of the pool, as a test ends.
void eraseAllGameObjects();

}  // namespace pelko::test
