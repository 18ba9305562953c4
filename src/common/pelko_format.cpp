/*
 * Walks the format once, copying plain bytes and appending the text of each specifier to one
 * string. Every specifier takes the next variadic argument, so the values must match the format in
 * order, type and number; a mismatch is undefined behaviour. Integers, doubles and pointers go
 * through the append helpers, characters and strings straight in.
 */
#include "common/pelko_format.h"

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "common/UsefulException.h"

namespace {

template <typename Integer>
void appendInteger(std::string& out, Integer value, int base) {
    // A 64-bit value takes at most 20 characters in base 10, sign included, so to_chars can't run
    // out of room.
    std::array<char, 24> digits;
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value, base);
    out.append(digits.data(), end);
}

void appendDouble(std::string& out, double value) {
    // An ostream with default settings writes doubles as "%.6g" does.
    std::array<char, 32> text;
    // Six significant digits keep even -1.23457e+308 at 13 characters, well inside the buffer.
    int length = std::snprintf(text.data(), text.size(), "%g", value);
    out.append(text.data(), static_cast<size_t>(length));
}

void appendPointer(std::string& out, const void* value) {
    // Rare enough that matching the stream's own pointer form beats speed.
    std::ostringstream stream;
    stream << value;
    out += stream.str();
}

}  // namespace

// arg_count is not consulted: the format alone decides what is read.
std::string _pelko_format(const std::string& format, size_t arg_count, ...) {
    std::string out;
    out.reserve(format.size() + 16);

    va_list args;
    va_start(args, arg_count);
    // Ends the argument list on every way out, the throws below included.
    struct VaEnd {
        va_list& list;
        ~VaEnd() { va_end(list); }
    } va_end_guard{args};

    const size_t size = format.size();
    size_t i = 0;
    while (i < size) {
        const char byte = format[i++];
        if (byte != '%') {
            out.push_back(byte);
            continue;
        }
        bool long_form = false;
        // One l is enough for the long form, so "%ld" and "%lld" both read a long long.
        while (i < size && format[i] == 'l') {
            long_form = true;
            ++i;
        }
        // Reached by a format that ends in "%" or "%l", before the switch would read past its end.
        if (i == size) PELKO_THROW(UsefulException_, "invalid format cpecifier");

        switch (format[i++]) {
            case 'c':
                // Variadic calls promote char to int, so int is the type to read.
                out.push_back(static_cast<char>(va_arg(args, int)));
                break;
            case 'd':
            case 'i':
                if (long_form) appendInteger(out, va_arg(args, long long), 10);
                else appendInteger(out, va_arg(args, int), 10);
                break;
            case 'u':
                if (long_form) appendInteger(out, va_arg(args, unsigned long long), 10);
                else appendInteger(out, va_arg(args, unsigned int), 10);
                break;
            case 'x':
                if (long_form) appendInteger(out, va_arg(args, unsigned long long), 16);
                else appendInteger(out, va_arg(args, unsigned int), 16);
                break;
            case 'f':
                appendDouble(out, va_arg(args, double));
                break;
            case 'p':
                appendPointer(out, va_arg(args, const void*));
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                out += text ? text : "<nullptr>";
                break;
            }
            default:
                PELKO_THROW(UsefulException_, "invalid format cpecifier");
        }
    }
    return out;
}
