#pragma once

#include <memory>
#include <string>

#include "mono/Assembly.h"
#include "mono/Runtime.h"

// The process's one managed runtime, started before the first test.
namespace pelko::test {

Mono::RuntimeJIT& runtime();
// What starting the runtime wrote to standard output.
const std::string& runtimeStartOutput();
// MonoTestFixtures.dll, loaded once.
Mono::Assembly& fixtures();
MonoClass* fixtureClass(const std::string& name);

}  // namespace pelko::test
