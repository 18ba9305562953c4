/*
 * Builds an account of a managed exception from what the runtime can read without calling the
 * exception's own members. The type name comes from class metadata, the message straight from a
 * field, and the stack from a StackTrace object built around the exception. A part that can't be
 * had comes back empty and is left out, so the account holds at least the type name.
 */
#include "mono/UndescribedException.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>

#include "mono/toUtf8.h"

namespace Mono {

namespace {

// The base library's own account of the exception's stack: its
// System.Diagnostics.StackTrace, with files and lines, which reads the
// frames the exception recorded and calls none of its members.
std::string stackOf(MonoObject* exception) {
    static MonoClass* const stack_trace = mono_class_from_name(mono_get_corlib(), "System.Diagnostics", "StackTrace");
    // Looked up by its full signature, because a search by name and parameter count can't tell
    // apart overloads that take two arguments.
    static MonoMethod* const constructor = [] {
        MonoMethodDesc* wanted =
            mono_method_desc_new("System.Diagnostics.StackTrace:.ctor(System.Exception,bool)", true);
        MonoMethod* found = stack_trace == nullptr ? nullptr : mono_method_desc_search_in_class(wanted, stack_trace);
        mono_method_desc_free(wanted);
        return found;
    }();
    static MonoMethod* const to_string =
        stack_trace == nullptr ? nullptr : mono_class_get_method_from_name(stack_trace, "ToString", 0);
    if (constructor == nullptr || to_string == nullptr) return "";
    // This only allocates the object; its constructor has to be invoked before ToString can be.
    MonoObject* trace = mono_object_new(mono_domain_get(), stack_trace);
    mono_bool with_files = 1;
    // An invoke takes a reference argument as the object itself and a value type as a pointer to
    // its value.
    void* arguments[] = {exception, &with_files};
    MonoObject* failure = nullptr;
    mono_runtime_invoke(constructor, trace, arguments, &failure);
    if (failure != nullptr) return "";
    MonoObject* text = mono_runtime_invoke(to_string, trace, nullptr, &failure);
    if (failure != nullptr || text == nullptr) return "";
    return toUtf8(reinterpret_cast<MonoString*>(text));
}

}  // namespace

std::string fullTypeName(MonoObject* object) {
    std::string name;
    // Walks outwards from the object's class. For Inner inside Outer in namespace Game, the name
    // grows from "Inner" to "Outer+Inner" to "Game.Outer+Inner"; the namespace is asked of the
    // outermost class.
    for (MonoClass* at = mono_object_get_class(object); at != nullptr; at = mono_class_get_nesting_type(at)) {
        const std::string own = mono_class_get_name(at);
        name = name.empty() ? own : own + "+" + name;
        if (mono_class_get_nesting_type(at) == nullptr) {
            const std::string name_space = mono_class_get_namespace(at);
            if (!name_space.empty()) name = name_space + "." + name;
        }
    }
    return name;
}

std::string givenMessage(MonoObject* exception) {
    static MonoClassField* const message = mono_class_get_field_from_name(mono_get_exception_class(), "_message");
    if (message == nullptr) return "";
    MonoString* text = nullptr;
    // Reading the field bypasses the virtual Message property, so an override that throws is not
    // run. A null field becomes empty text.
    mono_field_get_value(exception, message, &text);
    return toUtf8(text);
}

std::string describeWithoutItsCode(MonoObject* exception) {
    std::string description = fullTypeName(exception);
    const std::string message = givenMessage(exception);
    if (!message.empty()) description += ": " + message;
    const std::string stack = stackOf(exception);
    if (!stack.empty()) description += "\n" + stack;
    while (!description.empty() && description.back() == '\n') description.pop_back();
    return description;
}

}  // namespace Mono
