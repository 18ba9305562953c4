/*
 * Carries a managed exception's description beside the engine's message, and fetches it back for
 * the failure being handled.
 */
#include "mono/ManagedException.h"

#include <utility>

namespace Mono {

ManagedException_::ManagedException_(std::string description, const std::string& file,
                                     const std::string& function, int line)
    : UsefulException_("Some C# exception occured", file, function, line), description(std::move(description)) {}

ManagedException_::ManagedException_(const std::string& message, std::string description, const std::string& file,
                                     const std::string& function, int line)
    : UsefulException_(message, file, function, line), description(std::move(description)) {}

std::string describeCurrentManagedException() {
    try {
        // Rethrows the current failure only to sort it by type. With none being handled, a bare
        // throw ends the program through std::terminate.
        throw;
    } catch (const ManagedException_& failure) {
        return "\n\n" + failure.description;
    } catch (...) {
        return "";
    }
}

}  // namespace Mono
