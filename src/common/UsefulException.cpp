/*
 * Composes the whole report at construction, so what() does no work that could throw and its
 * pointer stays valid while the exception lives.
 */
#include "common/UsefulException.h"

namespace {

std::string composeText(const std::string& message, const std::string& file, const std::string& function,
                        int line) {
    // "bad" thrown at a.cpp:7 in run gives "bad", then "    at a.cpp:7 in run" on a second line.
    return message + "\n    at " + file + ":" + std::to_string(line) + " in " + function;
}

}  // namespace

UsefulException_::UsefulException_(const std::string& message, const std::string& file,
                                   const std::string& function, int line)
    : message(message),
      file(file),
      function(function),
      line(line),
      full_text(composeText(message, file, function, line)) {}

const char* UsefulException_::what() const noexcept { return full_text.c_str(); }
