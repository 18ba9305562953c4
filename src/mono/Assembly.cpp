/*
 * Pairs an opened assembly with its image, through which classes are looked up by namespace and
 * name; a lookup that finds nothing throws.
 */
#include "mono/Assembly.h"

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace Mono {

Assembly::Assembly(MonoAssembly* assembly) : assembly(assembly), image(mono_assembly_get_image(assembly)) {}

MonoClass* Assembly::getClass(const std::string& name_space, const std::string& name) const {
    MonoClass* found = mono_class_from_name(image, name_space.c_str(), name.c_str());
    if (found == nullptr)
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't get class '%s.%s'", 2, name_space.c_str(), name.c_str()));
    return found;
}

}  // namespace Mono
