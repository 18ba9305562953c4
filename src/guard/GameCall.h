#pragma once

#include <mono/metadata/object.h>

#include "guard/Watchdog.h"

namespace pelko {

// One call from the engine into game code, wherever the engine makes it (the
// inspector reading a property or pressing "Destroy", a reload ending the
// old game): the watchdog watches it while it lives, as it watches the
// update pass. What it calls must end an abort of the engine's thread where
// it returns, as the API's managed entries do (a catch that resets it):
// left requested, an abort ends the engine's thread, and with it the
// window, as soon as the thread leaves managed code. And game code must be
// reached by an ordinary managed call: the runtime doesn't interrupt code
// that its own invoke called directly.
class GameCall {
public:
    explicit GameCall(Watchdog& watchdog) : watch(watchdog) {}

    GameCall(const GameCall&) = delete;
    GameCall& operator=(const GameCall&) = delete;

    // For pelko's own managed code that runs no game code (saving and
    // restoring fields for a reload): `method` on `target` (null for a
    // static one) through the runtime's invoke. The managed exception it
    // ended with, or null, and its result in `*result` when asked for.
    MonoObject* invoke(MonoMethod* method, MonoObject* target, void** arguments, MonoObject** result = nullptr);

private:
    const Watchdog::Watch watch;
};

}  // namespace pelko
