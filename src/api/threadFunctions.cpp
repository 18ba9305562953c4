// Pelko.Native's log and the engine thread's checks: the functions that a
// game's other threads may call too.
#include "api/NativeFunctions.h"
#include "common/log.h"
#include "mono/toUtf8.h"

namespace pelko::api {

namespace {

void writeLine(MonoString* line, MonoBoolean to_standard_error) {
    try {
        const std::string text = Mono::toUtf8(line);
        if (to_standard_error) {
            logFailure(text);
        } else {
            logLine(text);
        }
    } catch (...) {
        // A line that can't be written is lost, like one the terminal dropped.
    }
}

MonoBoolean isEngineThread() { return EngineThread::isCurrent(); }
// Its guard does the work: it raises the refusal on other threads.
void requireEngineThread() {}

}  // namespace

void registerThreadFunctions() {
    // A line is written whole whichever thread writes it.
    addForEveryThread<writeLine>("Pelko.Native::WriteLine");
    addForEveryThread<isEngineThread>("Pelko.Native::IsEngineThread");
    add<requireEngineThread>("Pelko.Native::RequireEngineThread");
}

}  // namespace pelko::api
