#pragma once

namespace pelko {

class Engine;

// The native functions that managed code calls (the class Pelko.Native of
// the game assembly). They are registered with the runtime once per process,
// the first time an Engine is built, which is before Engine::init loads the
// game assembly; each acts on the Engine that holds the ScriptApi, for as
// long as that Engine lives, and fails cleanly without one. All but the log
// belong to the engine's thread: another thread's call is refused before it
// reads anything (EngineThread.h).
class ScriptApi {
public:
    explicit ScriptApi(Engine& engine);
    ~ScriptApi();

    ScriptApi(const ScriptApi&) = delete;
    ScriptApi& operator=(const ScriptApi&) = delete;
};

}  // namespace pelko
