#include "mono/Runtime.h"

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-config.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/UsefulException.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "mono/Assembly.h"

namespace Mono {

namespace {

bool runtimeDirectoryPresent() {
    std::error_code error;
    return std::filesystem::is_directory("mono-libs", error) &&
           std::filesystem::is_regular_file("mono-libs/config.xml", error);
}

std::string workingDirectory() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

}  // namespace

RuntimeJIT::RuntimeJIT(const std::string& domain_name) {
    // The runtime reads its base class library and configuration from
    // "mono-libs" in the working directory. Started anywhere else it writes
    // its own complaint to standard output and ends the process, so the
    // directory is looked for first, while a failure can still be reported.
    if (!runtimeDirectoryPresent())
        PELKO_THROW(UsefulException_,
                    _pelko_format(
                        "can't find the runtime directory 'mono-libs' in '%s': start pelko from its run directory",
                        1, workingDirectory().c_str()));
    // Preemptive thread suspend, unless the user chose a policy: with Mono's
    // hybrid default every embedding call switches this thread's GC state in
    // and out, which costs more than the call itself, and the update pass
    // makes two calls per game object per frame. Safe for this host: it has
    // one thread, which makes every managed call, keeps managed objects only
    // in locals between fetching and calling them (the collector scans the
    // native stack conservatively), and runs native code between calls where
    // the hybrid default already stops it by signal; the sleeps and waits it
    // makes there resume after the signal.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    // The base class library and the runtime configuration sit beside the
    // program, so a run never depends on where Mono is installed.
    mono_set_dirs("mono-libs", "mono-libs");
    mono_set_assemblies_path("mono-libs");
    mono_config_parse("mono-libs/config.xml");
    // Managed stack traces name the C# file and line wherever an assembly's
    // debug symbols (<assembly>.mdb) lie beside it.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    domain = mono_jit_init(domain_name.c_str());
    if (domain == nullptr) PELKO_THROW(UsefulException_, "can't initialize mono domain");
    logLine("initialized mono jit runtime");
}

RuntimeJIT::~RuntimeJIT() = default;

std::shared_ptr<Assembly> RuntimeJIT::loadAssembly(const std::string& name) {
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), name.c_str());
    if (assembly == nullptr)
        PELKO_THROW(UsefulException_, _pelko_format("can't load assembly '%s'", 1, name.c_str()));
    return std::make_shared<Assembly>(assembly);
}

}  // namespace Mono
