#pragma once

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <optional>
#include <string>

#include "common/UsefulException.h"

// Helpers for tests that talk to the real managed runtime.
namespace pelko::test {

inline std::string toUtf8(MonoString* text) {
    if (text == nullptr) return "<null>";
    char* bytes = mono_string_to_utf8(text);
    std::string result(bytes);
    mono_free(bytes);
    return result;
}

inline MonoString* newString(MonoDomain* domain, const std::string& text) {
    return mono_string_new_len(domain, text.data(), static_cast<unsigned int>(text.size()));
}

// A new instance with its parameterless constructor run.
inline MonoObject* newObject(MonoDomain* domain, MonoClass* klass) {
    MonoObject* object = mono_object_new(domain, klass);
    mono_runtime_object_init(object);
    return object;
}

// The UsefulException_ that `action` throws. Anything else it throws escapes
// and fails the test; throwing nothing fails it too.
template <typename Action>
std::optional<UsefulException_> failureOf(Action&& action) {
    try {
        action();
    } catch (const UsefulException_& failure) {
        return failure;
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::nullopt;
}

}  // namespace pelko::test
