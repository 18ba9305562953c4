#include "mono/ThreadAbort.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace Mono {

void resetAbort() {
    static MonoMethod* const reset = mono_class_get_method_from_name(mono_get_thread_class(), "ResetAbort", 0);
    // Without a requested abort it raises ThreadStateException, which says
    // nothing here.
    MonoObject* refused = nullptr;
    mono_runtime_invoke(reset, nullptr, nullptr, &refused);
}

}  // namespace Mono
