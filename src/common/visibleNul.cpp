/*
 * Copies byte by byte, the string growing past its reserved size only when NULs are doubled.
 */
#include "common/visibleNul.h"

std::string withVisibleNul(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    for (const char c : text) {
        if (c == '\0') {
            visible += "\\0";
        } else {
            visible += c;
        }
    }
    return visible;
}
