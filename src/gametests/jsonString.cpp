/*
 * Builds the literal in one pass over the bytes, escaping quotes, backslashes and control
 * characters and copying everything else.
 */
#include "gametests/jsonString.h"

#include <cstdio>

namespace pelko::gametests {

std::string jsonString(const std::string& text) {
    std::string json = "\"";
    json.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
            case '"': json += "\\\""; break;
            case '\\': json += "\\\\"; break;
            case '\n': json += "\\n"; break;
            case '\r': json += "\\r"; break;
            case '\t': json += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    json += escaped;
                } else {
                    json += c;
                }
        }
    }
    return json + "\"";
}

}  // namespace pelko::gametests
