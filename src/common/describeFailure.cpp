/*
 * Sorts the failure by rethrowing it into typed handlers; with no exception being handled, the
 * bare throw would end the program through std::terminate.
 */
#include "common/describeFailure.h"

#include <exception>

#include "common/UsefulException.h"

std::string describeCurrentFailure() {
    try {
        throw;
    } catch (const std::exception& exception) {
        return std::string("Catched exception: ") + exception.what();
    } catch (const char* message) {
        return std::string("Catched error message (const char*): ") + message;
    } catch (const std::string& message) {
        return "Catched error message (std::string): " + message;
    } catch (...) {
        return "Catched unknown error";
    }
}

std::string messageOfCurrentFailure() {
    try {
        throw;
    } catch (const UsefulException_& failure) {
        return failure.message;
    } catch (...) {
        // The same exception is still current in this handler, so describeCurrentFailure can
        // rethrow it once more.
        return describeCurrentFailure();
    }
}
