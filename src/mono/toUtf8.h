#pragma once

#include <mono/metadata/object.h>

#include <string>

namespace Mono {

// The UTF-8 text of a managed string; null is the empty text, and a lone
// surrogate (which has no UTF-8 form) becomes U+FFFD.
std::string toUtf8(MonoString* string);

}  // namespace Mono
