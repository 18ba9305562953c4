/*
 * Converts UTF-16 units to UTF-8 one code point at a time, joining surrogate pairs and stopping
 * before the first character that would exceed the byte limit.
 */
#include "mono/toUtf8.h"

#include <algorithm>
#include <cstdint>

namespace Mono {

std::string toUtf8(MonoString* string) { return toUtf8(string, SIZE_MAX); }

std::string toUtf8(MonoString* string, size_t max_bytes) {
    std::string text;
    if (string == nullptr) return text;
    const mono_unichar2* units = mono_string_chars(string);
    const int32_t length = mono_string_length(string);
    // A lower bound for uncut text, as no unit yields less than one byte; the minimum keeps a
    // small limit from reserving for a long string.
    text.reserve(std::min(static_cast<size_t>(length), max_bytes));
    for (int32_t i = 0; i < length; ++i) {
        char32_t code = units[i];
        const bool pair =
            code >= 0xD800 && code <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (pair)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        const size_t bytes = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        // The text never exceeds the limit, so the subtraction can't wrap, whereas adding to the
        // size could overflow near SIZE_MAX.
        if (bytes > max_bytes - text.size()) break;
        if (pair) ++i;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC.
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

}  // namespace Mono
