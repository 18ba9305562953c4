#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "mono/ManagedException.h"

namespace Mono {

// The managed bool. A type of its own so that no integer turns into a managed
// bool by accident: it is made only from a real bool, and read only as one.
struct Bool {
    constexpr Bool() = default;
    template <std::same_as<bool> B>
    constexpr explicit Bool(B truth) : value(truth ? 1 : 0) {}

    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(Bool a, Bool b) { return static_cast<bool>(a) == static_cast<bool>(b); }

    // Zero is false, anything else true.
    int32_t value = 0;
};
static_assert(sizeof(Bool) == 4);

// The native types that have a managed counterpart of the same width. Note
// that int64_t is `long` here, not `long long`, and so is not one of them.
template <typename T>
inline constexpr bool is_managed_type =
    std::is_same_v<T, void> || std::is_same_v<T, Bool> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> || std::is_same_v<T, short> ||
    std::is_same_v<T, unsigned short> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
    std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, MonoString*> || std::is_same_v<T, MonoObject*>;

template <typename T>
concept ManagedType = is_managed_type<T>;

template <typename T>
concept ManagedParameter = ManagedType<T> && !std::is_void_v<T>;

#define PELKO_MONO_TYPE_LIST                                                                             \
    "void, Mono::Bool, char16_t, signed char, unsigned char, short, unsigned short, int, unsigned int, " \
    "long long, unsigned long long, float, double, MonoString*, MonoObject*"

// The runtime's class for the managed counterpart of T.
template <typename T>
MonoClass* getClass() {
    static_assert(ManagedType<T>, "Mono::getClass<T>: T has no managed counterpart; use one of " PELKO_MONO_TYPE_LIST);
    if constexpr (std::is_void_v<T>) return mono_get_void_class();
    else if constexpr (std::is_same_v<T, Bool>) return mono_get_boolean_class();
    else if constexpr (std::is_same_v<T, char16_t>) return mono_get_char_class();
    else if constexpr (std::is_same_v<T, signed char>) return mono_get_sbyte_class();
    else if constexpr (std::is_same_v<T, unsigned char>) return mono_get_byte_class();
    else if constexpr (std::is_same_v<T, short>) return mono_get_int16_class();
    else if constexpr (std::is_same_v<T, unsigned short>) return mono_get_uint16_class();
    else if constexpr (std::is_same_v<T, int>) return mono_get_int32_class();
    else if constexpr (std::is_same_v<T, unsigned int>) return mono_get_uint32_class();
    else if constexpr (std::is_same_v<T, long long>) return mono_get_int64_class();
    else if constexpr (std::is_same_v<T, unsigned long long>) return mono_get_uint64_class();
    else if constexpr (std::is_same_v<T, float>) return mono_get_single_class();
    else if constexpr (std::is_same_v<T, double>) return mono_get_double_class();
    else if constexpr (std::is_same_v<T, MonoString*>) return mono_get_string_class();
    else return mono_get_object_class();
}

// The first method declared by `target_class` itself (inherited ones are not
// searched) with exactly this name, return class and parameter classes, or
// null when there is none.
MonoMethod* tryGetMonoMethod(MonoClass* target_class, const std::string& name, MonoClass* return_class,
                             MonoClass* const* arg_classes, uint64_t arg_count);

// Empties `param_types`, then fills it with the parameter types in
// declaration order; the return type goes to `*return_type`.
void getMethodSignatureTypes(MonoMethod* method, MonoType** return_type, std::vector<MonoType*>& param_types);

// Writes a managed exception's description to standard error, its own
// ToString as the runtime would print an unhandled one, and returns it. The
// runtime's mono_print_unhandled_exception aborts the process under Mono's
// default (hybrid) thread suspend policy when the description needs a class
// that was not initialised yet, so the text is fetched with an ordinary
// invoke.
std::string printManagedException(MonoObject* exception);
// The same description, fetched the same way, without writing it.
std::string describeManagedException(MonoObject* exception);

// The native value of a managed result: value types arrive boxed, references
// (strings, objects) arrive as themselves.
template <typename T>
T valueFromMonoObject(MonoObject* value) {
    static_assert(ManagedParameter<T>, "Mono::valueFromMonoObject<T>: T must be one of " PELKO_MONO_TYPE_LIST
                                       " except void");
    if constexpr (std::is_same_v<T, MonoObject*>) {
        return value;
    } else if constexpr (std::is_same_v<T, MonoString*>) {
        return reinterpret_cast<MonoString*>(value);
    } else {
        void* payload = value == nullptr ? nullptr : mono_object_unbox(value);
        if (payload == nullptr) PELKO_THROW(UsefulException_, "can't unbox method value");
        // A boxed managed bool is one byte wide; the bytes after it are not ours.
        if constexpr (std::is_same_v<T, Bool>) return Bool(*static_cast<const MonoBoolean*>(payload) != 0);
        else return *static_cast<const T*>(payload);
    }
}

namespace detail {

// How a value of the type table crosses a method's unmanaged thunk: as the
// native value itself, except the managed bool, which is one byte both ways
// (managed code reads and writes only the lowest byte of its register).
template <typename T>
struct Native {
    using Type = T;
    static Type in(T value) { return value; }
    static T out(Type value) { return value; }
};

template <>
struct Native<Bool> {
    using Type = MonoBoolean;
    static Type in(Bool value) { return static_cast<bool>(value) ? 1 : 0; }
    static Bool out(Type value) { return Bool(value != 0); }
};

template <>
struct Native<void> {
    using Type = void;
};

}  // namespace detail

template <typename Signature>
class Method {
    static_assert(std::is_function_v<Signature>,
                  "Mono::Method takes a function type, for example Mono::Method<void(double)>");
};

// A managed method bound by name and exact signature. Handles own nothing and
// are copied freely; a default-constructed one is unbound. Calls go through
// the method's unmanaged thunk, taken once at binding: a native entry that
// takes the arguments as native values and makes the runtime's own thread
// state changes, so it is safe under every suspend policy.
template <typename R, typename... Args>
class Method<R(Args...)> {
    static_assert(ManagedType<R>, "Mono::Method: the return type has no managed counterpart; use one of "
                                  PELKO_MONO_TYPE_LIST);
    static_assert((ManagedParameter<Args> && ...),
                  "Mono::Method: a parameter type has no managed counterpart; use one of " PELKO_MONO_TYPE_LIST
                  " except void");

    using Result = typename detail::Native<R>::Type;
    // The thunk of an instance method takes the object first, a static one
    // none; both end with where a managed exception is stored.
    using InstanceThunk = Result (*)(MonoObject*, typename detail::Native<Args>::Type..., MonoException**);
    using StaticThunk = Result (*)(typename detail::Native<Args>::Type..., MonoException**);

public:
    Method() = default;

    Method(MonoClass* target_class, const std::string& name) {
        // The runtime's classes never change, so each signature asks for them once.
        static const std::array<MonoClass*, sizeof...(Args)> arg_classes{getClass<Args>()...};
        static MonoClass* const return_class = getClass<R>();
        method_ptr = tryGetMonoMethod(target_class, name, return_class, arg_classes.data(), arg_classes.size());
        void* const thunk = method_ptr == nullptr ? nullptr : mono_method_get_unmanaged_thunk(method_ptr);
        // A method the runtime can't make an entry for can't be called either.
        if (thunk == nullptr)
            PELKO_THROW(UsefulException_, _pelko_format("can't get method '%s' from class '%s'", 2, name.c_str(),
                                                        mono_class_get_name(target_class)));
        if (mono_method_get_flags(method_ptr, nullptr) & MONO_METHOD_ATTR_STATIC)
            static_thunk = reinterpret_cast<StaticThunk>(thunk);
        else
            instance_thunk = reinterpret_cast<InstanceThunk>(thunk);
    }

    bool isBound() const { return method_ptr != nullptr; }

    // `target` is the object whose method runs; a static method ignores it.
    R operator()(MonoObject* target, Args... args) const
        requires(!std::is_void_v<R>)
    {
        if (method_ptr == nullptr) PELKO_THROW(UsefulException_, "method_ptr is null");
        MonoObject* exception = nullptr;
        const Result result = invoke(target, &exception, args...);
        if (exception != nullptr) PELKO_THROW(ManagedException_, printManagedException(exception));
        return detail::Native<R>::out(result);
    }

    void operator()(MonoObject* target, Args... args) const
        requires(std::is_void_v<R>)
    {
        if (method_ptr == nullptr) PELKO_THROW(UsefulException_, "method_ptr is null");
        MonoObject* exception = nullptr;
        invoke(target, &exception, args...);
        if (exception != nullptr) PELKO_THROW(ManagedException_, printManagedException(exception));
    }

    MonoMethod* method_ptr = nullptr;

private:
    // Arguments travel in registers and on this frame, so a call allocates
    // nothing. A managed exception lands in `*exception`.
    Result invoke(MonoObject* target, MonoObject** exception, Args... args) const {
        auto* const thrown = reinterpret_cast<MonoException**>(exception);
        if (instance_thunk == nullptr) return static_thunk(detail::Native<Args>::in(args)..., thrown);
        // The thunk would run the method with a null `this`; a C# caller gets
        // a NullReferenceException instead, and so does this one.
        if (target == nullptr) {
            *thrown = mono_get_exception_null_reference();
            return Result();
        }
        return instance_thunk(target, detail::Native<Args>::in(args)..., thrown);
    }

    InstanceThunk instance_thunk = nullptr;
    StaticThunk static_thunk = nullptr;
};

// A managed method that catches the exception which ends its work itself
// and returns it, null when there was none, so that a failure deep inside a
// managed loop keeps the stack it had where it was caught. A call raises that
// exception as a Method's call raises one that escaped its method.
template <typename... Args>
class CatchingMethod {
public:
    CatchingMethod() = default;
    CatchingMethod(MonoClass* target_class, const std::string& name) : method(target_class, name) {}

    bool isBound() const { return method.method_ptr != nullptr; }

    void operator()(MonoObject* target, Args... args) const {
        MonoObject* const caught = method(target, args...);
        if (caught != nullptr) PELKO_THROW(ManagedException_, printManagedException(caught));
    }

    Method<MonoObject*(Args...)> method;
};

}  // namespace Mono

#undef PELKO_MONO_TYPE_LIST
