#pragma once

#include <string>
#include <string_view>

// `text` with every NUL character written as the two characters "\0", for
// reports that go through C strings (a terminal, the UI's text) and would
// otherwise end at the first NUL.
std::string withVisibleNul(std::string_view text);
