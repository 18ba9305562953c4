/*
 * Runs a managed method with a slot for its exception, so that the exception comes back as a
 * value.
 */
#include "guard/GameCall.h"

#include <mono/metadata/appdomain.h>

namespace pelko {

MonoObject* GameCall::invoke(MonoMethod* method, MonoObject* target, void** arguments, MonoObject** result) {
    MonoObject* exception = nullptr;
    MonoObject* returned = mono_runtime_invoke(method, target, arguments, &exception);
    if (result != nullptr) *result = returned;
    return exception;
}

}  // namespace pelko
