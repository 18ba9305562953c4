// _pelko_format against a reference rendering. The input is decoded into a
// format made of the grammar's own pieces (literal bytes, conversions with
// runs of 'l', the malformed conversions it must refuse) together with one
// argument of exactly the right type for every conversion, so the formatter
// is only ever called the way a correct caller calls it. The reference
// renders each conversion the way the grammar defines it, through the
// standard streams, independently of the formatter's own code.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <list>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace {

// Every call passes at most this many values; each further one multiplies
// the instantiations of callWith by the number of types.
constexpr size_t max_arguments = 4;

using Argument = std::variant<int, long long, unsigned int, unsigned long long, double, const void*, const char*>;

template <typename... Values>
std::string callWith(const std::string& format, std::span<const Argument> rest, Values... values) {
    if constexpr (sizeof...(Values) == max_arguments) {
        return _pelko_format(format, sizeof...(Values), values...);
    } else {
        if (rest.empty()) return _pelko_format(format, sizeof...(Values), values...);
        return std::visit([&](auto value) { return callWith(format, rest.subspan(1), values..., value); },
                          rest.front());
    }
}

template <typename Value>
std::string streamed(Value value, std::ios_base& (*base)(std::ios_base&) = std::dec) {
    std::ostringstream out;
    out << base << value;
    return out.str();
}

struct Case {
    std::string format;
    std::vector<Argument> arguments;
    std::string expected;
    bool malformed = false;
    // Strings handed out as const char*; a list, so they never move.
    std::list<std::string> strings;
};

void addConversion(FuzzedDataProvider& input, Case& test) {
    static constexpr char letters[] = {'c', 'd', 'i', 'u', 'x', 'f', 'p', 's'};
    const char letter = input.PickValueInArray(letters);
    const size_t ells = input.ConsumeIntegralInRange<size_t>(0, 3);
    const bool long_form = ells > 0;
    test.format += '%';
    test.format.append(ells, 'l');
    test.format += letter;

    switch (letter) {
        case 'c': {
            const int value = input.ConsumeIntegral<int>();
            test.arguments.emplace_back(value);
            test.expected += static_cast<char>(value);
            break;
        }
        case 'd':
        case 'i':
            if (long_form) {
                const long long value = input.ConsumeIntegral<long long>();
                test.arguments.emplace_back(value);
                test.expected += streamed(value);
            } else {
                const int value = input.ConsumeIntegral<int>();
                test.arguments.emplace_back(value);
                test.expected += streamed(value);
            }
            break;
        case 'u':
        case 'x': {
            const auto base = letter == 'x' ? std::hex : std::dec;
            if (long_form) {
                const unsigned long long value = input.ConsumeIntegral<unsigned long long>();
                test.arguments.emplace_back(value);
                test.expected += streamed(value, base);
            } else {
                const unsigned int value = input.ConsumeIntegral<unsigned int>();
                test.arguments.emplace_back(value);
                test.expected += streamed(value, base);
            }
            break;
        }
        case 'f': {
            // Any bit pattern: infinities, NaNs of either sign, subnormals.
            const double value = std::bit_cast<double>(input.ConsumeIntegral<uint64_t>());
            test.arguments.emplace_back(value);
            test.expected += streamed(value);
            break;
        }
        case 'p': {
            // Only printed, never followed.
            const void* value = reinterpret_cast<const void*>(input.ConsumeIntegral<uintptr_t>());
            test.arguments.emplace_back(value);
            test.expected += streamed(value);
            break;
        }
        case 's': {
            if (input.ConsumeIntegralInRange(0, 7) == 0) {
                test.arguments.emplace_back(static_cast<const char*>(nullptr));
                test.expected += "<nullptr>";
            } else {
                const std::string& text = test.strings.emplace_back(input.ConsumeRandomLengthString(32));
                test.arguments.emplace_back(text.c_str());
                test.expected += text.c_str();  // a C string ends at its first zero
            }
            break;
        }
    }
}

// A '%' the grammar refuses: followed by a byte that is no conversion
// letter, or left at the end of the format with or without a run of 'l'.
void addMalformed(FuzzedDataProvider& input, Case& test) {
    static constexpr char refused[] = {'%', '0', '5', '9', '.', '-', '+', ' ', '#', '*', 'X', 'D', 'F', 'S',
                                       'L', 'h', 'z', 'j', 'q', 't', 'e', 'g', 'o', 'a', 'n', '\0', '\n', '\xff'};
    test.format += '%';
    test.format.append(input.ConsumeIntegralInRange<size_t>(0, 2), 'l');
    if (input.ConsumeBool()) {
        test.format += input.PickValueInArray(refused);
        // Whatever follows is never read.
        test.format += input.ConsumeRandomLengthString(8);
    }
    test.malformed = true;
}

void addLiteral(FuzzedDataProvider& input, Case& test) {
    const size_t length = input.ConsumeIntegralInRange<size_t>(1, 8);
    for (size_t i = 0; i < length; ++i) {
        char byte = input.ConsumeIntegral<char>();
        if (byte == '%') byte = 'l';  // a run of 'l' outside a conversion is plain text
        test.format += byte;
        test.expected += byte;
    }
}

Case decode(FuzzedDataProvider& input) {
    Case test;
    const bool surplus = input.ConsumeBool();
    while (input.remaining_bytes() > 0 && !test.malformed) {
        switch (input.ConsumeIntegralInRange(0, 9)) {
            case 0:
                addMalformed(input, test);
                break;
            case 1:
            case 2:
            case 3:
            case 4:
                if (test.arguments.size() < max_arguments) {
                    addConversion(input, test);
                    break;
                }
                [[fallthrough]];
            default:
                addLiteral(input, test);
                break;
        }
    }
    // Values beyond the format's conversions are allowed and ignored.
    while (surplus && test.arguments.size() < max_arguments) test.arguments.emplace_back(-1);
    return test;
}

[[noreturn]] void fail(const Case& test, const std::string& what) {
    std::fprintf(stderr, "format (%zu bytes, %zu values): ", test.format.size(), test.arguments.size());
    for (unsigned char byte : test.format) std::fprintf(stderr, byte >= 32 && byte < 127 ? "%c" : "\\x%02x", byte);
    std::fprintf(stderr, "\n%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const Case test = decode(input);
    try {
        const std::string result = callWith(test.format, test.arguments);
        if (test.malformed) fail(test, "accepted a malformed conversion, gave: " + result);
        if (result != test.expected) fail(test, "gave:     " + result + "\nexpected: " + test.expected);
    } catch (const UsefulException_& failure) {
        if (!test.malformed) fail(test, std::string("threw on a valid format: ") + failure.what());
        if (failure.message != "invalid format cpecifier") fail(test, "threw the wrong failure: " + failure.message);
    }
    return 0;
}
