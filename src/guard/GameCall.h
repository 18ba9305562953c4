#pragma once

#include <mono/metadata/object.h>

#include "guard/Watchdog.h"

namespace pelko {

// One call from the engine into game code, wherever the engine makes it (the
// inspector reading a property or pressing "Destroy", a reload ending the
// old game): the watchdog watches it while it lives. An abort that ends the
// call (the watchdog's, or the game's own Thread.CurrentThread.Abort()) must
// not outlive it: left requested, it ends the engine's thread, and with it
// the window, as soon as the thread leaves managed code. A method's thunk
// lets it go on up, so the calls made here go through the runtime's invoke,
// which ends the call with the abort's exception and resets it.
class GameCall {
public:
    explicit GameCall(Watchdog& watchdog) : watch(watchdog) {}

    GameCall(const GameCall&) = delete;
    GameCall& operator=(const GameCall&) = delete;

    // `method` on `target` (null for a static one) with `arguments`: the
    // managed exception it ended with, or null, and its result in `*result`
    // when asked for.
    MonoObject* invoke(MonoMethod* method, MonoObject* target, void** arguments, MonoObject** result = nullptr);

private:
    const Watchdog::Watch watch;
};

}  // namespace pelko
