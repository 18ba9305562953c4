/*
 * Finds managed methods by exact signature and turns managed exceptions into text. The lookup
 * walks the methods of one class and reuses a single parameter vector for the candidates'
 * signatures. An exception is asked for its own ToString first; when that throws or returns null,
 * the text is put together without running its code. Printing logs that same description and hands
 * it back.
 */
#include "mono/mono.h"

#include <mono/metadata/loader.h>

#include <string_view>

#include "common/log.h"
#include "common/visibleNul.h"
#include "mono/SourcePaths.h"
#include "mono/UndescribedException.h"
#include "mono/toUtf8.h"

namespace Mono {

MonoMethod* tryGetMonoMethod(MonoClass* target_class, const std::string& name, MonoClass* return_class,
                             MonoClass* const* arg_classes, uint64_t arg_count) {
    if (target_class == nullptr) PELKO_THROW(UsefulException_, "target_class is nullptr");

    MonoType* return_type = nullptr;
    std::vector<MonoType*> param_types;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(target_class, &iterator)) {
        // The name is compared first, so signatures are loaded for overloads of this name alone.
        if (std::string_view(mono_method_get_name(method)) != name) continue;

        getMethodSignatureTypes(method, &return_type, param_types);
        // A method whose signature the runtime can't load can't be called either.
        if (return_type == nullptr) continue;
        // Equal counts keep param_types[i] within range in the loop below.
        if (param_types.size() != arg_count) continue;
        // Types must be equal, not merely convertible: a method returning int is no match when
        // long is asked for.
        if (!mono_metadata_type_equal(return_type, mono_class_get_type(return_class))) continue;

        bool parameters_match = true;
        for (uint64_t i = 0; i < arg_count && parameters_match; ++i)
            parameters_match = mono_metadata_type_equal(param_types[i], mono_class_get_type(arg_classes[i]));
        if (parameters_match) return method;
    }
    return nullptr;
}

void getMethodSignatureTypes(MonoMethod* method, MonoType** return_type, std::vector<MonoType*>& param_types) {
    // Cleared before the signature is checked, so a failed load can't leave the previous
    // candidate's types behind.
    param_types.clear();
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr) {
        *return_type = nullptr;
        return;
    }
    *return_type = mono_signature_get_return_type(signature);
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(signature, &iterator)) param_types.push_back(type);
}

std::string printManagedException(MonoObject* exception) {
    std::string description = describeManagedException(exception);
    // Paths are shortened in the logged text only; the returned description keeps them in full.
    logFailure("\nUnhandled Exception:\n" + withGameSourcesRelative(description));
    return description;
}

std::string describeManagedException(MonoObject* exception) {
    static MonoMethod* const to_string = mono_class_get_method_from_name(mono_get_object_class(), "ToString", 0);
    MonoObject* failure = nullptr;
    // Object's ToString is resolved to the override of the exception's class, since an invoke runs
    // exactly the method it is given.
    MonoObject* text =
        mono_runtime_invoke(mono_object_get_virtual_method(exception, to_string), exception, nullptr, &failure);
    std::string description;
    if (failure == nullptr && text != nullptr) {
        // The whole text: a NUL in a message must not cut off the rest of it
        // and the stack below.
        description = withVisibleNul(toUtf8(reinterpret_cast<MonoString*>(text)));
    } else {
        // Its own description failed; what it was made with still says what
        // went wrong, and where.
        description = withVisibleNul(describeWithoutItsCode(exception));
        // The second exception is named by type alone, which runs none of its code. A ToString
        // that returned null adds no such line.
        if (failure != nullptr) description += "\n(its own description failed with " + fullTypeName(failure) + ")";
    }
    return description;
}

}  // namespace Mono
