/*
 * Exercises the C++ handles that bind a managed method by name and exact signature, call it, and
 * turn its result or its exception into a native one. Tests look up fixture classes with
 * fixtureClass, build handles from them and call these on a new object, on the shared echo()
 * object or on none; the receivers table repeats many calls in instance and static form. Failures
 * are caught as values by failureOf, and where the printed report matters, standard error is
 * captured around the call. Static counters and the echo() object outlive a single test, so tests
 * that count use an object of their own or compare with an earlier reading.
 */
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ManagedTestSupport.h"
#include "MonoEnvironment.h"
#include "mono/mono.h"

namespace Mono {
// googletest finds this by argument-dependent lookup, so it has to stand in the namespace of Bool.
// It prints the raw number rather than the truth, which keeps 1 and 256, both true, apart in a
// failure message.
void PrintTo(const Bool& value, std::ostream* stream) {
    *stream << "Mono::Bool{" << value.value << "}";
}
}  // namespace Mono

namespace pelko::test {
namespace {

// No integer becomes a managed bool by accident, and it is read only as a bool.
static_assert(!std::is_convertible_v<int, Mono::Bool>);
// Goes further than the check above: even an explicit Mono::Bool(1) must not compile, although C++
// would turn the int into a bool without complaint.
static_assert(!std::is_constructible_v<Mono::Bool, int>);
static_assert(!std::is_constructible_v<Mono::Bool, unsigned char>);
// Together with the last of these Bool checks this asks for an explicit conversion:
// static_cast<bool>(value) compiles, while passing a Mono::Bool where a bool is expected does not.
static_assert(!std::is_convertible_v<Mono::Bool, bool>);
static_assert(std::is_constructible_v<Mono::Bool, bool>);
static_assert(std::is_constructible_v<bool, Mono::Bool>);
// long and long long are distinct types even where both have 64 bits, so signatures have to spell
// long long for a managed long.
static_assert(!Mono::ManagedType<long>, "int64_t is long, not long long");
static_assert(!Mono::ManagedType<char>);
static_assert(!Mono::ManagedType<bool>);
// void is accepted as a return type, as in Method<void()>, but it can't stand for a parameter.
static_assert(!Mono::ManagedParameter<void>);

MonoDomain* domain() { return runtime().domain; }

// Created at the first call, when the runtime is needed anyway, and then reused by every test that
// asks for it. It suits methods whose result depends on their arguments alone; tests that count
// calls make an object of their own.
MonoObject* echo() {
    static MonoObject* const object = newObject(domain(), fixtureClass("Echo"));
    return object;
}

// Every call below runs both ways a method can be entered: an instance
// method on its object, and a static one, whose entry takes no object.
struct Receiver {
    const char* what;
    const char* class_name;
    // A function and not an object, because the table below is initialized before main, and an
    // object stored there would need the runtime that early. The static entry answers null.
    MonoObject* (*target)();
};
const Receiver receivers[] = {
    {"instance", "Echo", echo},
    {"static", "StaticEcho", [] { return static_cast<MonoObject*>(nullptr); }},
};

// Uses one class for each declaration order, so a lookup that took the first F it met would bind a
// wrong overload in one of them. 0.5 and 0.25 are exact in both float and double, so the texts
// differ by the overload that ran and not by rounding.
TEST(Method, OverloadsBindByTheirParameterTypeInEitherOrder) {
    for (const char* class_name : {"OverloadsDoubleFirst", "OverloadsFloatFirst"}) {
        SCOPED_TRACE(class_name);
        MonoClass* klass = fixtureClass(class_name);
        MonoObject* object = newObject(domain(), klass);
        const Mono::Method<void(double)> f_double(klass, "F");
        const Mono::Method<void(float)> f_float(klass, "F");
        const Mono::Method<MonoString*()> which_ran(klass, "WhichRan");
        EXPECT_NE(f_double.method_ptr, f_float.method_ptr);

        f_double(object, 0.5);
        EXPECT_EQ(toUtf8(which_ran(object)), "double 0.5");
        f_float(object, 0.25f);
        EXPECT_EQ(toUtf8(which_ran(object)), "float 0.25");
    }
}

// A handle takes neither a convertible type nor a method found further up the hierarchy: Inherited
// is refused on Derived and binds on Base, at the end of the test. Each lambda only constructs a
// handle, so the failure comes from binding and not from a call.
TEST(Method, BindsOnlyAnExactSignatureOfTheClassItself) {
    struct Case {
        const char* what;
        std::function<void()> bind;
        std::string message;
    };
    const Case cases[] = {
        {"return type differs", [] { Mono::Method<void(double)>(fixtureClass("GameObject"), "InvokeUpdate"); },
         "can't get method 'InvokeUpdate' from class 'GameObject'"},
        {"name in another case", [] { Mono::Method<int(double)>(fixtureClass("GameObject"), "invokeupdate"); },
         "can't get method 'invokeupdate' from class 'GameObject'"},
        {"unsigned 64 against signed 64", [] { Mono::Method<void(long long)>(fixtureClass("Widths"), "TakeULong"); },
         "can't get method 'TakeULong' from class 'Widths'"},
        {"32 bits against 64", [] { Mono::Method<void(long long)>(fixtureClass("Widths"), "TakeInt"); },
         "can't get method 'TakeInt' from class 'Widths'"},
        {"64 bits against 32", [] { Mono::Method<void(int)>(fixtureClass("Widths"), "TakeLong"); },
         "can't get method 'TakeLong' from class 'Widths'"},
        {"parameters swapped", [] { Mono::Method<void(double, int)>(fixtureClass("Widths"), "Pair"); },
         "can't get method 'Pair' from class 'Widths'"},
        {"one parameter too few", [] { Mono::Method<void(int)>(fixtureClass("Widths"), "Pair"); },
         "can't get method 'Pair' from class 'Widths'"},
        {"one parameter too many",
         [] { Mono::Method<void(int, double, int)>(fixtureClass("Widths"), "Pair"); },
         "can't get method 'Pair' from class 'Widths'"},
        {"by reference against by value",
         [] { Mono::Method<void(double)>(fixtureClass("Widths"), "TakeRefDouble"); },
         "can't get method 'TakeRefDouble' from class 'Widths'"},
        {"inherited method", [] { Mono::Method<void()>(fixtureClass("Derived"), "Inherited"); },
         "can't get method 'Inherited' from class 'Derived'"},
        {"no such name", [] { Mono::Method<void()>(fixtureClass("Empty"), "Missing"); },
         "can't get method 'Missing' from class 'Empty'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto failure = failureOf(c.bind);
        // Fatal because the optional is dereferenced next; failureOf has already recorded that
        // nothing was thrown.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, c.message);
        // The failure comes from the constructor in the header. A null class is reported from
        // another file and function, as the next test shows.
        EXPECT_EQ(failure->file, "src/mono/mono.h");
        EXPECT_EQ(failure->function, "Method");
    }

    // The same methods bind under their real signatures.
    EXPECT_NO_THROW(Mono::Method<int(double)>(fixtureClass("GameObject"), "InvokeUpdate"));
    EXPECT_NO_THROW(Mono::Method<void(unsigned long long)>(fixtureClass("Widths"), "TakeULong"));
    EXPECT_NO_THROW(Mono::Method<void(int, double)>(fixtureClass("Widths"), "Pair"));
    EXPECT_NO_THROW(Mono::Method<void()>(fixtureClass("Base"), "Inherited"));
}

// Both ways in, the constructor and the free function, end in the same failure from
// tryGetMonoMethod: the constructor passes its class on to that function, which checks it before
// looking for a name.
TEST(Method, ANullClassIsRefusedBeforeAnySearch) {
    for (const auto& bind : std::vector<std::function<void()>>{
             [] { Mono::Method<void(double)>(nullptr, "InvokeUpdate"); },
             [] { Mono::tryGetMonoMethod(nullptr, "InvokeUpdate", mono_get_void_class(), nullptr, 0); }}) {
        const auto failure = failureOf(bind);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, "target_class is nullptr");
        EXPECT_EQ(failure->file, "src/mono/mono.cpp");
        EXPECT_EQ(failure->function, "tryGetMonoMethod");
    }
}

// A search without a match is an ordinary answer here, a null pointer; the Method constructor is
// what reports a missing method as a failure. Parameter classes are given as an array in
// declaration order with its length, so the swapped array describes a different signature.
TEST(Method, TryGetMonoMethodAnswersNullWhenNothingMatches) {
    MonoClass* widths = fixtureClass("Widths");
    const std::array<MonoClass*, 2> pair{mono_get_int32_class(), mono_get_double_class()};
    const std::array<MonoClass*, 2> swapped{mono_get_double_class(), mono_get_int32_class()};

    MonoMethod* found = Mono::tryGetMonoMethod(widths, "Pair", mono_get_void_class(), pair.data(), pair.size());
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(mono_method_get_name(found), "Pair");
    EXPECT_EQ(Mono::tryGetMonoMethod(widths, "Pair", mono_get_void_class(), swapped.data(), swapped.size()), nullptr);
    EXPECT_EQ(Mono::tryGetMonoMethod(widths, "Pair", mono_get_int32_class(), pair.data(), pair.size()), nullptr);
    // One name is a prefix of the real one and the next extends it, so a comparison that stops at
    // the shorter of the two lengths would be caught either way.
    EXPECT_EQ(Mono::tryGetMonoMethod(widths, "Pai", mono_get_void_class(), pair.data(), pair.size()), nullptr);
    EXPECT_EQ(Mono::tryGetMonoMethod(widths, "Pairs", mono_get_void_class(), pair.data(), pair.size()), nullptr);
}

TEST(Method, SignatureTypesReplaceWhatTheVectorHeld) {
    const Mono::Method<long long(int, double, MonoString*)> mixed(fixtureClass("Echo"), "Mixed");
    MonoType* return_type = nullptr;
    // Starts with more entries than the method has parameters, and of a wrong type, so both a
    // leftover entry and an appended one would show: five have to become exactly three.
    std::vector<MonoType*> params(5, mono_class_get_type(mono_get_object_class()));
    Mono::getMethodSignatureTypes(mixed.method_ptr, &return_type, params);

    // Types are compared by meaning, since two MonoType pointers may differ and still describe the
    // same type.
    EXPECT_TRUE(mono_metadata_type_equal(return_type, mono_class_get_type(mono_get_int64_class())));
    ASSERT_EQ(params.size(), 3u);
    EXPECT_TRUE(mono_metadata_type_equal(params[0], mono_class_get_type(mono_get_int32_class())));
    EXPECT_TRUE(mono_metadata_type_equal(params[1], mono_class_get_type(mono_get_double_class())));
    EXPECT_TRUE(mono_metadata_type_equal(params[2], mono_class_get_type(mono_get_string_class())));

    const Mono::Method<int()> answer(fixtureClass("Echo"), "Answer");
    // Passes the vector that still holds three entries; a method without parameters has to empty
    // it.
    Mono::getMethodSignatureTypes(answer.method_ptr, &return_type, params);
    EXPECT_TRUE(params.empty());
}

// Values for the identity round trip of each type of the table.
template <typename T>
struct Echoes;

// The ends of the range reveal a lost byte or a wrong sign: signed char gives 0, 1, -128, 127 and
// 126. For unsigned types the minimum is 0 again, which only repeats a call. The cast is needed
// because the subtraction on a narrow type yields an int, which a braced list would refuse to
// narrow.
template <typename T>
struct IntegerEchoes {
    static std::vector<T> values() {
        return {T{0}, T{1}, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                static_cast<T>(std::numeric_limits<T>::max() - 1)};
    }
};

// Each specialization pairs a C++ type with the fixture method that echoes it and the values to
// send. The primary template is only declared, so a type added to TableValueTypes without its own
// specialization fails to compile.
template <>
struct Echoes<Mono::Bool> {
    static constexpr const char* method = "EchoBool";
    static std::vector<Mono::Bool> values() { return {Mono::Bool(true), Mono::Bool(false)}; }
};
template <>
struct Echoes<char16_t> {
    static constexpr const char* method = "EchoChar";
    static std::vector<char16_t> values() { return {u'\0', u'A', u'\u0436', u'\uffff', char16_t{0xD83D}}; }
};
template <>
struct Echoes<signed char> : IntegerEchoes<signed char> {
    static constexpr const char* method = "EchoSByte";
};
template <>
struct Echoes<unsigned char> : IntegerEchoes<unsigned char> {
    static constexpr const char* method = "EchoByte";
};
template <>
struct Echoes<short> : IntegerEchoes<short> {
    static constexpr const char* method = "EchoShort";
};
template <>
struct Echoes<unsigned short> : IntegerEchoes<unsigned short> {
    static constexpr const char* method = "EchoUShort";
};
template <>
struct Echoes<int> : IntegerEchoes<int> {
    static constexpr const char* method = "EchoInt";
};
template <>
struct Echoes<unsigned int> : IntegerEchoes<unsigned int> {
    static constexpr const char* method = "EchoUInt";
};
template <>
struct Echoes<long long> : IntegerEchoes<long long> {
    static constexpr const char* method = "EchoLong";
};
template <>
struct Echoes<unsigned long long> : IntegerEchoes<unsigned long long> {
    static constexpr const char* method = "EchoULong";
};

template <typename T>
struct FloatingEchoes {
    static std::vector<T> values() {
        using limits = std::numeric_limits<T>;
        // denorm_min, the smallest value above zero, would turn into 0 if the call flushed
        // denormals. lowest is the negative of max, unlike min, which for floating types is a
        // small positive number.
        return {T(0), -T(0), T(1.5), -T(2.25), limits::max(), limits::lowest(), limits::denorm_min(),
                limits::infinity(), -limits::infinity(), limits::quiet_NaN()};
    }
};
template <>
struct Echoes<float> : FloatingEchoes<float> {
    static constexpr const char* method = "EchoFloat";
};
template <>
struct Echoes<double> : FloatingEchoes<double> {
    static constexpr const char* method = "EchoDouble";
};

// Floating values compare by their bits, so that -0 and NaN count too.
template <typename T>
auto bitsOf(T value) {
    // With ==, -0 would equal 0 and NaN would not equal itself. As bits, a float 0 is 0x00000000
    // and -0 is 0x80000000. The other types are returned as they are and compare with their own
    // ==.
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<uint32_t>(value);
    else if constexpr (std::is_same_v<T, double>) return std::bit_cast<uint64_t>(value);
    else return value;
}

// Holds no state; it exists so that the typed test below can be instantiated once for each type in
// the list.
template <typename T>
class RoundTrip : public ::testing::Test {};

using TableValueTypes = ::testing::Types<Mono::Bool, char16_t, signed char, unsigned char, short, unsigned short,
                                         int, unsigned int, long long, unsigned long long, float, double>;
TYPED_TEST_SUITE(RoundTrip, TableValueTypes);

TYPED_TEST(RoundTrip, EveryValueComesBackUnchanged) {
    for (const Receiver& receiver : receivers) {
        SCOPED_TRACE(receiver.what);
        // The signature is built from TypeParam, so the test also requires the C++ type to match
        // the managed parameter and return type exactly; a mismatch throws here, before any value
        // is sent.
        const Mono::Method<TypeParam(TypeParam)> echo_method(fixtureClass(receiver.class_name),
                                                             Echoes<TypeParam>::method);
        for (const TypeParam value : Echoes<TypeParam>::values()) {
            SCOPED_TRACE(::testing::PrintToString(value));
            EXPECT_EQ(bitsOf(echo_method(receiver.target(), value)), bitsOf(value));
        }
    }
}

TEST(Method, EveryParameterArrivesInItsPlaceAtItsWidth) {
    for (const Receiver& receiver : receivers) {
        SCOPED_TRACE(receiver.what);
        const Mono::Method<MonoString*(signed char, unsigned char, short, unsigned short, int, unsigned int,
                                       long long, unsigned long long, float, double, char16_t, Mono::Bool,
                                       MonoString*)>
            describe(fixtureClass(receiver.class_name), "Describe");
        // The integers sit at the ends of their ranges, so an argument that is truncated, gets the
        // wrong sign or slips into its neighbour's place changes the text. The lowest int and long
        // long are written as a subtraction because their magnitudes don't fit the signed type as
        // literals. The floating values are exact in binary, and the char arrives as its code,
        // 0x0436, which is 1078.
        MonoString* text = describe(receiver.target(), -1, 255, -32768, 65535, -2147483647 - 1, 4294967295u,
                                    -9223372036854775807LL - 1, 18446744073709551615ULL, 1.5f, -0.125, u'\u0436',
                                    Mono::Bool(true), newString(domain(), "end"));
        EXPECT_EQ(toUtf8(text),
                  "-1 255 -32768 65535 -2147483648 4294967295 -9223372036854775808 18446744073709551615 1.5 -0.125 "
                  "1078 True end");
    }
}

// If the object were handed to a static method as an argument, -7 would land one place too late.
// Both calls therefore have to give -7, with an object and without one.
TEST(Method, AStaticMethodIgnoresTheObjectItIsGiven) {
    const Mono::Method<int(int)> echo_int(fixtureClass("StaticEcho"), "EchoInt");
    EXPECT_EQ(echo_int(echo(), -7), -7);
    EXPECT_EQ(echo_int(nullptr, -7), -7);
}

TEST(Method, ABoolArgumentIsItsTruthWhateverItsValue) {
    const Mono::Method<int(Mono::Bool)> bool_to_int(fixtureClass("Echo"), "BoolToInt");
    const Mono::Method<Mono::Bool(Mono::Bool)> negate(fixtureClass("Echo"), "Not");
    Mono::Bool high;
    // The value field is wider than the one byte of a managed bool, so copying just that byte
    // would turn this into false. The argument has to be reduced to 0 or 1 first.
    high.value = 0x100;  // true, with a zero lowest byte
    Mono::Bool negative;
    // The lowest byte is 0xFF here: not zero, but not the 1 that managed code expects of a true
    // bool either. BoolToInt has to see plain true and answer 1.
    negative.value = -1;

    EXPECT_EQ(bool_to_int(echo(), Mono::Bool(false)), 0);
    EXPECT_EQ(bool_to_int(echo(), Mono::Bool(true)), 1);
    EXPECT_EQ(bool_to_int(echo(), high), 1);
    EXPECT_EQ(bool_to_int(echo(), negative), 1);
    EXPECT_FALSE(static_cast<bool>(negate(echo(), Mono::Bool(true))));
    EXPECT_TRUE(static_cast<bool>(negate(echo(), Mono::Bool(false))));
    EXPECT_FALSE(static_cast<bool>(negate(echo(), high)));
}

TEST(Method, ABoxedBoolIsReadFromItsOneBytePayload) {
    // A copy of a real boxed bool in native memory, whose bytes after the
    // one-byte payload are set: only the payload may decide the answer.
    for (const MonoBoolean truth : {MonoBoolean{0}, MonoBoolean{1}}) {
        // A separate variable, because mono_value_box takes a pointer to non-const data and the
        // loop variable is const.
        MonoBoolean payload = truth;
        MonoObject* box = mono_value_box(domain(), mono_get_boolean_class(), &payload);
        // The payload follows the object header, whose size is measured on the real box instead of
        // being assumed.
        const auto header = static_cast<size_t>(static_cast<unsigned char*>(mono_object_unbox(box)) -
                                                reinterpret_cast<unsigned char*>(box));
        alignas(std::max_align_t) std::array<unsigned char, 64> copy{};
        ASSERT_LE(header + 4, copy.size());
        // The header is copied along, so the fake object still names the boolean class.
        std::memcpy(copy.data(), box, header);
        copy[header] = truth;
        // For false, a read of four bytes would see 0xFFFFFF00 on a little-endian machine, which
        // is not zero, and would answer true.
        copy[header + 1] = copy[header + 2] = copy[header + 3] = 0xFF;

        const Mono::Bool read = Mono::valueFromMonoObject<Mono::Bool>(reinterpret_cast<MonoObject*>(copy.data()));
        EXPECT_EQ(static_cast<bool>(read), truth != 0);
        // The untouched box has to give the same answer as the doctored copy.
        EXPECT_EQ(static_cast<bool>(Mono::valueFromMonoObject<Mono::Bool>(box)), truth != 0);
    }
}

TEST(Method, StringsTravelAsUtf8BothWays) {
    const Mono::Method<MonoString*(MonoString*)> echo_string(fixtureClass("Echo"), "EchoString");
    const Mono::Method<int(MonoString*)> length(fixtureClass("Echo"), "Length");
    struct Case {
        std::string text;
        int utf16_length;
    };
    // The lengths count UTF-16 units, not bytes: the accented text has 13 bytes and 11 units, and
    // the turtle line has 10 bytes and 6 + 2 = 8 units. When adding a case, note that a \x escape
    // swallows the hex digits that follow it, so a letter from a to f right after one needs a
    // split literal.
    const Case cases[] = {
        {"", 0},
        {"plain", 5},
        {"h\xC3\xA9llo w\xC3\xB6rld", 11},                        // héllo wörld
        {"\xD1\x87\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBF\xD0\xB0\xD1\x85\xD0\xB0", 8},  // черепаха
        {"tutel \xF0\x9F\x90\xA2", 8},                               // a turtle outside the BMP: two UTF-16 units
    };
    for (const Receiver& receiver : receivers) {
        SCOPED_TRACE(receiver.what);
        const Mono::Method<MonoString*(MonoString*)> echo_string(fixtureClass(receiver.class_name), "EchoString");
        const Mono::Method<int(MonoString*)> length(fixtureClass(receiver.class_name), "Length");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            MonoString* managed = newString(domain(), c.text);
            EXPECT_EQ(length(receiver.target(), managed), c.utf16_length);
            EXPECT_EQ(toUtf8(echo_string(receiver.target(), managed)), c.text);
        }

        const Mono::Method<MonoString*()> null_string(fixtureClass(receiver.class_name), "NullString");
        // For a reference type a null result is a valid answer and comes back as nullptr. For a
        // value type the same null is a failure, as the last test shows.
        EXPECT_EQ(null_string(receiver.target()), nullptr);
    }
}

// Compares addresses, so a copy of the object would fail the test even if it looked equal. Null
// has to pass in both directions.
TEST(Method, ObjectsTravelAsThemselves) {
    MonoObject* object = newObject(domain(), fixtureClass("Empty"));
    for (const Receiver& receiver : receivers) {
        SCOPED_TRACE(receiver.what);
        const Mono::Method<MonoObject*(MonoObject*)> echo_object(fixtureClass(receiver.class_name), "EchoObject");
        EXPECT_EQ(echo_object(receiver.target(), object), object);
        EXPECT_EQ(echo_object(receiver.target(), nullptr), nullptr);
    }
}

TEST(Method, SignaturesWithoutParameters) {
    // A new object, so that the count below is exactly the two calls made here.
    MonoObject* counter = newObject(domain(), fixtureClass("Echo"));
    const Mono::Method<int()> answer(fixtureClass("Echo"), "Answer");
    const Mono::Method<void()> count(fixtureClass("Echo"), "Count");
    const Mono::Method<int()> calls(fixtureClass("Echo"), "Calls");
    EXPECT_EQ(answer(counter), 42);
    count(counter);
    count(counter);
    EXPECT_EQ(calls(counter), 2);

    const Mono::Method<void()> static_count(fixtureClass("StaticEcho"), "Count");
    const Mono::Method<int()> static_calls(fixtureClass("StaticEcho"), "Calls");
    // The static counter belongs to the class and keeps its value between tests, so only the
    // difference of two readings is checked.
    const int before = static_calls(nullptr);
    static_count(nullptr);
    static_count(nullptr);
    EXPECT_EQ(static_calls(nullptr), before + 2);
}

// Binding looks at the named class, while the call goes by the object: handles bound on Animal
// give Turtle's answers when handed a turtle. The same name handle then gives "animal" for a plain
// Animal, so the first object leaves nothing behind in the handle.
TEST(Method, AMethodOfTheBaseClassRunsTheObjectsOwnOverride) {
    MonoClass* animal = fixtureClass("Animal");
    const Mono::Method<MonoString*()> name(animal, "Name");
    const Mono::Method<MonoString*()> kind(animal, "Kind");
    MonoObject* turtle = newObject(domain(), fixtureClass("Turtle"));
    EXPECT_EQ(toUtf8(name(turtle)), "turtle");
    EXPECT_EQ(toUtf8(kind(turtle)), "kind of turtle");
    EXPECT_EQ(toUtf8(name(newObject(domain(), animal))), "animal");
}

// Handles of one signature share a C++ type, so anything kept per type instead of per handle would
// make the later binding replace the earlier one. With 20 the two methods differ, 21 against 40,
// and the last line repeats the first call to show that the calls in between changed nothing.
TEST(Method, HandlesOfOneSignatureWorkIndependently) {
    const Mono::Method<int(int)> add_one(fixtureClass("Echo"), "AddOne");
    const Mono::Method<int(int)> twice(fixtureClass("Echo"), "Twice");
    const Mono::Method<int(int)> copy = add_one;
    // Starts out unbound and takes over its method through assignment.
    Mono::Method<int(int)> assigned;
    assigned = twice;

    EXPECT_EQ(add_one(echo(), 20), 21);
    EXPECT_EQ(twice(echo(), 20), 40);
    EXPECT_EQ(copy(echo(), 1), 2);
    EXPECT_EQ(assigned(echo(), 1), 2);
    EXPECT_EQ(add_one(echo(), 20), 21);
}

TEST(Method, AManagedExceptionIsPrintedThenBecomesOneEngineFailure) {
    MonoClass* thrower_class = fixtureClass("Thrower");
    MonoObject* thrower = newObject(domain(), thrower_class);
    const Mono::Method<void()> throw_void(thrower_class, "Throw");
    const Mono::Method<int()> throw_int(thrower_class, "ThrowInt");
    const Mono::Method<int()> steps(thrower_class, "Steps");

    ::testing::internal::CaptureStderr();
    // Standard error is captured separately around each call, so the two reports can't mix.
    // googletest allows one capture at a time, so each one has to be collected before the next
    // starts.
    const auto void_failure = failureOf([&] { throw_void(thrower); });
    const std::string void_printed = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    const auto value_failure = failureOf([&] { throw_int(thrower); });
    const std::string value_printed = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(void_failure);
    ASSERT_TRUE(value_failure);
    for (const UsefulException_& failure : {*void_failure, *value_failure}) {
        EXPECT_EQ(failure.message, "Some C# exception occured");
        EXPECT_EQ(failure.file, "src/mono/mono.h");
        EXPECT_EQ(failure.function, "operator()");
        // The managed text is the runtime's to print, not part of the failure.
        EXPECT_EQ(std::string(failure.what()).find("fixture failure"), std::string::npos);
    }
    // The forms with and without a result throw from different lines of the header.
    // managedExceptionLines below relies on this difference.
    EXPECT_NE(void_failure->line, value_failure->line);
    EXPECT_NE(void_printed.find("Unhandled Exception:\nSystem.InvalidOperationException: fixture failure in a void method"),
              std::string::npos)
        << void_printed;
    EXPECT_NE(value_printed.find("fixture failure in an int method"), std::string::npos) << value_printed;
    // What the managed code did before it threw stays done.
    EXPECT_EQ(steps(thrower), 2);
}

// The line of the fixture's source that holds `text`, counted from 1.
int fixtureLineOf(const std::string& text) {
    // The source directory is a string literal supplied by the build and joined to the path at
    // compile time. The first line that contains the text wins, so the text should occur nowhere
    // earlier in the file.
    std::ifstream source(PELKO_SOURCE_DIR "/tests/mono/fixtures/MonoFixtures.cs");
    std::string line;
    for (int number = 1; std::getline(source, line); ++number)
        if (line.find(text) != std::string::npos) return number;
    // Also the result when the file can't be opened. Lines count from 1, so 0 can't be mistaken
    // for one.
    return 0;
}

TEST(Method, AManagedFailureCarriesWhatStandardErrorShowedWithTheCSharpFileAndLine) {
    MonoClass* thrower_class = fixtureClass("Thrower");
    MonoObject* thrower = newObject(domain(), thrower_class);
    const Mono::Method<void()> throw_void(thrower_class, "Throw");
    // Looked up at run time, so edits that move the throw statement within the fixture file don't
    // break the test.
    const int line = fixtureLineOf("throw new InvalidOperationException(\"fixture failure in a void method\")");
    ASSERT_GT(line, 0);

    std::string description, window_part, what;
    ::testing::internal::CaptureStderr();
    try {
        throw_void(thrower);
    } catch (const Mono::ManagedException_& failure) {
        description = failure.description;
        what = failure.what();
        // Has to be called inside the handler, because it describes the exception being handled at
        // that moment.
        window_part = Mono::describeCurrentManagedException();
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();

    // Compares the complete output: standard error and the exception carry one and the same
    // description, and nothing else is printed.
    EXPECT_EQ(printed, "\nUnhandled Exception:\n" + description + "\n");
    EXPECT_TRUE(description.starts_with("System.InvalidOperationException: fixture failure in a void method\n"))
        << description;
    // Paths inside the project are named from its root, as native throw sites are.
    EXPECT_NE(description.find(" in tests/mono/fixtures/MonoFixtures.cs:" + std::to_string(line)), std::string::npos)
        << description;
    // what() holds the engine's message and the native throw site; the managed text is kept apart
    // in description and reaches the window through window_part.
    EXPECT_TRUE(what.starts_with("Some C# exception occured\n    at src/mono/mono.h:")) << what;
    EXPECT_EQ(window_part, "\n\n" + description);

    // Any other failure has no managed part.
    try {
        throw UsefulException_("native", "src/x", "f", 1);
    } catch (...) {
        EXPECT_EQ(Mono::describeCurrentManagedException(), "");
    }
}

// The box holds the pair (3, 4). Bump has to change the value inside that box and not a copy of
// it: the second sum is 8, and the first int of the payload reads 4.
TEST(Method, AValueTypesMethodRunsOnTheValueInItsBox) {
    MonoClass* pair = fixtureClass("Pair");
    const Mono::Method<MonoObject*(int, int)> boxed(pair, "Boxed");
    const Mono::Method<int()> sum(pair, "Sum");
    const Mono::Method<void()> bump(pair, "Bump");
    // Boxed is called without an object and returns the box that the two instance handles then
    // work on.
    MonoObject* box = boxed(nullptr, 3, 4);
    EXPECT_EQ(sum(box), 7);
    bump(box);
    EXPECT_EQ(sum(box), 8);
    EXPECT_EQ(static_cast<const int*>(mono_object_unbox(box))[0], 4);
}

// The failure that `action` throws, with what was written to standard error
// meanwhile.
struct PrintedFailure {
    // Empty when the action threw nothing.
    std::optional<UsefulException_> failure;
    std::string printed;
};

template <typename Action>
PrintedFailure printedFailureOf(Action&& action) {
    ::testing::internal::CaptureStderr();
    // The action has to finish before the captured text is collected, so its result is kept in a
    // variable first.
    auto failure = failureOf(std::forward<Action>(action));
    return {std::move(failure), ::testing::internal::GetCapturedStderr()};
}

// The lines that report a managed exception, void form and value form.
std::pair<int, int> managedExceptionLines() {
    // Finds the two lines by provoking an exception in each form, so no test has to name a line
    // number that moves with each edit of the header. A form that throws nothing gives -1, which
    // no real throw site can equal.
    MonoObject* thrower = newObject(domain(), fixtureClass("Thrower"));
    const Mono::Method<void()> throw_void(fixtureClass("Thrower"), "Throw");
    const Mono::Method<int()> throw_int(fixtureClass("Thrower"), "ThrowInt");
    const auto void_failure = printedFailureOf([&] { throw_void(thrower); }).failure;
    const auto value_failure = printedFailureOf([&] { throw_int(thrower); }).failure;
    return {void_failure ? void_failure->line : -1, value_failure ? value_failure->line : -1};
}

// A static method's exception, and the NullReferenceException of an instance
// method called on no object, are reported as any managed exception is.
TEST(Method, StaticMethodsAndCallsOnNoObjectReportExceptionsFromTheSamePlaces) {
    MonoClass* static_echo = fixtureClass("StaticEcho");
    MonoClass* untouched = fixtureClass("Untouched");
    const Mono::Method<void()> static_throw(static_echo, "Throw");
    const Mono::Method<int()> static_throw_int(static_echo, "ThrowInt");
    const Mono::Method<void()> touch(untouched, "Touch");
    const Mono::Method<int()> touch_int(untouched, "TouchInt");
    // Taken from ordinary instance methods that throw, and used in the table as the lines every
    // other case has to match.
    const auto [void_line, value_line] = managedExceptionLines();
    struct Case {
        const char* what;
        std::function<void()> call;
        int line;
        const char* printed;
    };
    // The form of the call decides the line, not the kind of exception: a void method gives
    // void_line whether it throws by itself or is called without an object.
    const Case cases[] = {
        {"static void method", [&] { static_throw(nullptr); }, void_line,
         "System.InvalidOperationException: fixture failure in a static void method"},
        {"static int method", [&] { static_throw_int(nullptr); }, value_line,
         "System.InvalidOperationException: fixture failure in a static int method"},
        {"void method on no object", [&] { touch(nullptr); }, void_line, "System.NullReferenceException"},
        {"int method on no object", [&] { touch_int(nullptr); }, value_line, "System.NullReferenceException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto thrown = printedFailureOf(c.call);
        ASSERT_TRUE(thrown.failure);
        EXPECT_EQ(thrown.failure->message, "Some C# exception occured");
        EXPECT_EQ(thrown.failure->line, c.line);
        EXPECT_NE(thrown.printed.find(std::string("Unhandled Exception:\n") + c.printed), std::string::npos)
            << thrown.printed;
    }
    // The exception alone would not show that the bodies were skipped, since a method can run for
    // a while before it touches its missing object. The counter can be read without an object and
    // has to be 0 still.
    const Mono::Method<int()> run_count(untouched, "RunCount");
    EXPECT_EQ(run_count(nullptr), 0) << "a method ran without its object";
}

TEST(Method, TheManagedExceptionIsDescribedByItsOwnToString) {
    MonoClass* thrower_class = fixtureClass("Thrower");
    MonoObject* thrower = newObject(domain(), thrower_class);
    struct Case {
        const char* method;
        const char* printed;
        // Null means that the exception's own ToString succeeded, so no fallback text is expected.
        const char* site;  // the throw site, when the description is pelko's
    };
    const Case cases[] = {
        {"ThrowDescribed", "an exception that describes itself", nullptr},
        // A description that throws in turn still names the exception's
        // type, its message and where it was thrown.
        {"ThrowUndescribable", "Fixtures.UndescribableException\n", "  at Fixtures.Thrower.ThrowUndescribable ()"},
        {"ThrowRecursing", "RecursingException: the part that can be read\n",
         "  at Fixtures.Thrower.ThrowRecursing ()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const Mono::Method<void()> throwing(thrower_class, c.method);
        ::testing::internal::CaptureStderr();
        const auto failure = failureOf([&] { throwing(thrower); });
        const std::string printed = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, "Some C# exception occured");
        EXPECT_NE(printed.find(std::string("Unhandled Exception:\n") + c.printed), std::string::npos) << printed;
        if (c.site == nullptr) continue;
        EXPECT_NE(printed.find(c.site), std::string::npos) << printed;
        // The fallback also says why it was used, naming the type of the exception that came out
        // of the failed description.
        EXPECT_NE(printed.find("(its own description failed with System.InvalidOperationException)"),
                  std::string::npos)
            << printed;
    }
}

// A default-constructed handle holds a null method pointer, and calling it has to be refused
// before the runtime is entered. The forms with and without a result each make this check, which
// is why their lines differ.
TEST(Method, AnUnboundHandleCallsNothing) {
    const Mono::Method<void(double)> unbound_void;
    const Mono::Method<Mono::Bool(MonoString*)> unbound_value;
    EXPECT_EQ(unbound_void.method_ptr, nullptr);

    const auto void_failure = failureOf([&] { unbound_void(echo(), 1.0); });
    const auto value_failure = failureOf([&] { unbound_value(echo(), nullptr); });
    ASSERT_TRUE(void_failure);
    ASSERT_TRUE(value_failure);
    for (const UsefulException_& failure : {*void_failure, *value_failure}) {
        EXPECT_EQ(failure.message, "method_ptr is null");
        EXPECT_EQ(failure.file, "src/mono/mono.h");
        EXPECT_EQ(failure.function, "operator()");
    }
    EXPECT_NE(void_failure->line, value_failure->line);
}

// An int can't express null, so a missing box has to be reported instead of being read as 0 or
// dereferenced.
TEST(Method, ANullResultOfAValueTypeCantBeUnboxed) {
    const auto failure = failureOf([] { Mono::valueFromMonoObject<int>(nullptr); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "can't unbox method value");
    EXPECT_EQ(failure->file, "src/mono/mono.h");
    EXPECT_EQ(failure->function, "valueFromMonoObject");
}

}  // namespace
}  // namespace pelko::test
