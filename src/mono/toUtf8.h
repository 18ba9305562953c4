#pragma once

#include <mono/metadata/object.h>

#include <cstddef>
#include <string>

namespace Mono {

// The UTF-8 text of a managed string; null is the empty text, and a lone
// surrogate (which has no UTF-8 form) becomes U+FFFD.
std::string toUtf8(MonoString* string);
// The same, of as much of the string's start as fits in `max_bytes` of
// UTF-8, ending at a whole character; the rest is never read.
std::string toUtf8(MonoString* string, size_t max_bytes);

}  // namespace Mono
