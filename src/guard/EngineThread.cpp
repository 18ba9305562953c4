#include "guard/EngineThread.h"

#include <mono/metadata/exception.h>

namespace pelko {

void EngineThread::refuseCaller() {
    // Pending rather than raised: the runtime throws it once the native
    // function has returned, so no native frame is unwound by it.
    MonoException* refusal = mono_get_exception_invalid_operation(
        "pelko's API belongs to the game's main thread, which runs the frame loop; this is another thread");
    mono_runtime_set_pending_exception(refusal, true);
}

}  // namespace pelko
