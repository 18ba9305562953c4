#include "mono/Runtime.h"

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>

#include <iostream>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "mono/Assembly.h"

namespace Mono {

RuntimeJIT::RuntimeJIT(const std::string& domain_name) {
    // The base class library and the runtime configuration sit beside the
    // program, so a run never depends on where Mono is installed.
    mono_set_dirs("mono-libs", "mono-libs");
    mono_set_assemblies_path("mono-libs");
    mono_config_parse("mono-libs/config.xml");
    domain = mono_jit_init(domain_name.c_str());
    if (domain == nullptr) PELKO_THROW(UsefulException_, "can't initialize mono domain");
    std::cout << "initialized mono jit runtime" << std::endl;
}

RuntimeJIT::~RuntimeJIT() = default;

std::shared_ptr<Assembly> RuntimeJIT::loadAssembly(const std::string& name) {
    MonoAssembly* assembly = mono_domain_assembly_open(domain, name.c_str());
    if (assembly == nullptr)
        PELKO_THROW(UsefulException_, _pelko_format("can't load assembly '%s'", 1, name.c_str()));
    return std::make_shared<Assembly>(assembly);
}

}  // namespace Mono
