#pragma once

#include <cstddef>
#include <string>

// printf-like formatting with a deliberately small grammar:
//   %c %d %i %u %x %f %p %s, each optionally preceded by any number of 'l'
//   (the long form for d, i, u and x; ignored for the others).
// Nothing else follows a '%': no widths, flags, precisions or "%%".
// `arg_count` documents how many values the caller passes; the format alone
// decides how many are read.
std::string _pelko_format(const std::string& format, size_t arg_count, ...);
