#pragma once

#include <string>

#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

namespace Mono {

// An assembly opened in the runtime. Assemblies are never unloaded, so the
// classes taken from one stay usable after this object is gone.
class Assembly {
public:
    explicit Assembly(MonoAssembly* assembly);

    // Never null: a missing class is a failure.
    MonoClass* getClass(const std::string& name_space, const std::string& name) const;

    MonoAssembly* const assembly;
    MonoImage* const image;
};

}  // namespace Mono
