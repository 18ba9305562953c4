#pragma once

#include <mono/metadata/object.h>

#include <string>
#include <utility>
#include <vector>

#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "support/EngineHost.h"

// The gameplay tests: the binary's one Engine, initialised, with the
// components and probes of GameplayFixtures.dll loaded.
namespace pelko::test {

MonoClass* gameplayClass(const std::string& name);

// A static method of a fixture class, bound on first use.
template <typename Signature>
const Mono::Method<Signature>& probe(const char* class_name, const char* name) {
    static std::vector<std::pair<std::string, Mono::Method<Signature>>> bound;
    const std::string key = std::string(class_name) + "." + name;
    for (const auto& [bound_key, method] : bound)
        if (bound_key == key) return method;
    bound.emplace_back(key, Mono::Method<Signature>(gameplayClass(class_name), name));
    return bound.back().second;
}

inline MonoString* managed(const std::string& text) { return newString(mono_domain_get(), text); }

// Everything the fixtures logged since the last call.
std::string takeLog();
// A game object with the fixture component `name` of PelkoGameplayTests.
void makeScenario(const std::string& name);
// One update pass of `seconds`, as a frame of the game runs it.
void pass(double seconds = 0.25);
// Destroys every game object (their OnDestroy, coroutines and tweens end)
// and runs passes until nothing of the last test is left to run.
void clearScene();

}  // namespace pelko::test
