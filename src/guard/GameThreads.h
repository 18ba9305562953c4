#pragma once

#include <mono/metadata/appdomain.h>

#include <chrono>
#include <string>
#include <vector>

namespace pelko::gameThreads {

// The managed threads started in each domain, known from the runtime's
// profiler events as they start and stop. Unloading a domain aborts its
// threads and waits for them without end, and a thread in a finally block
// can't be aborted; a reload stops the game's threads here first, with a
// bound, and leaves the game as it is when one won't stop.

// Once per process, right after the runtime has started.
void install();

// Aborts every thread started in `domain` but the engine's and waits up to
// `limit` for them to end. What is still running then, one description
// ("12 'worker'") each: empty when all ended.
std::vector<std::string> stopAll(MonoDomain* domain, std::chrono::milliseconds limit);

}  // namespace pelko::gameThreads
