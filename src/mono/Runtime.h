#pragma once

#include <memory>
#include <string>

#include <mono/metadata/appdomain.h>

namespace Mono {

class Assembly;

// The managed runtime, started once per process in one root domain. The
// runtime cannot be restarted after a shutdown, so destroying this object
// leaves it running until the process ends.
class RuntimeJIT {
public:
    explicit RuntimeJIT(const std::string& domain_name);
    ~RuntimeJIT();

    RuntimeJIT(const RuntimeJIT&) = delete;
    RuntimeJIT& operator=(const RuntimeJIT&) = delete;

    // Opens the assembly in the current domain (the root, or the game's
    // domain once it is entered) again on every call; the result shares nothing with
    // earlier results for the same name.
    std::shared_ptr<Assembly> loadAssembly(const std::string& name);

    // The root domain.
    MonoDomain* domain = nullptr;
};

}  // namespace Mono
