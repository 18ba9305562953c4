#pragma once

#include "api/ApiTarget.h"

namespace pelko::api {

// The native half of the game API: the functions that managed code calls
// (the internal class Pelko.Native of Pelko.dll), one file per topic. They
// are registered with the runtime once per process, the first time a
// GameApi is made, which is before the engine loads the game's code; each
// acts on the ApiTarget of the GameApi that lives, and fails cleanly
// without one. All but the log belong to the engine's thread: another
// thread's call is refused before it reads anything (guard/EngineThread.h).
class GameApi {
public:
    explicit GameApi(ApiTarget& target);
    ~GameApi();

    GameApi(const GameApi&) = delete;
    GameApi& operator=(const GameApi&) = delete;
};

}  // namespace pelko::api
