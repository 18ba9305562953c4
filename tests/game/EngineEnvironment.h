#pragma once

#include <mono/metadata/object.h>

#include <string>

#include "Engine.h"

// The process's one Engine, initialised, with the test components loaded.
namespace pelko::test {

Engine& engine();
// What constructing and initialising the Engine wrote to standard output.
const std::string& startOutput();
// next_object_id of the Engine as constructed.
uint64_t initialNextObjectId();
MonoClass* fixtureClass(const std::string& name);
MonoClass* pelkoClass(const std::string& name);
// Everything the test components logged since the last call.
std::string takeLog();
// Erases every used slot of the pool, as a test ends.
void eraseAllGameObjects();

}  // namespace pelko::test
