#pragma once

#include <string>

namespace pelko::gametests {

// `text` as a JSON string literal, quotes included; bytes that aren't valid
// UTF-8 pass as they are, for the reader to replace.
std::string jsonString(const std::string& text);

}  // namespace pelko::gametests
