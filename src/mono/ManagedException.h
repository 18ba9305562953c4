#pragma once

#include <string>

#include "common/UsefulException.h"

namespace Mono {

// A managed exception that reached native code: the engine's failure "Some
// C# exception occured", thrown where the managed call returned, with the
// managed exception's own description (its type, message and stack, as
// standard error showed it) beside it. what() is the engine's text alone.
class ManagedException_ : public UsefulException_ {
public:
    ManagedException_(std::string description, const std::string& file, const std::string& function, int line);
    // The same with the engine's own text for where the exception came from.
    ManagedException_(const std::string& message, std::string description, const std::string& file,
                      const std::string& function, int line);

    const std::string description;
};

// For the failure being handled: the managed exception's description after
// an empty line, or nothing when the failure is no managed one. Call it only
// inside a catch block.
std::string describeCurrentManagedException();

}  // namespace Mono
