/*
 * Passes calls from the game API, the inspector, hot reload and the test runner on to the Engine.
 * The views keep no state of their own beyond the Engine reference and the bundle in `api`, so an
 * answer reflects the Engine at the moment of the call. Rules such as when code may be unloaded
 * are enforced in the Engine, and its exceptions pass through here unchanged.
 */
#include "engine/EngineViews.h"

#include "engine/Engine.h"
#include "engine/preloadAsset.h"

namespace pelko {

// `api` is declared before the `engine` member and so is built first; the name `engine` in its
// list is the parameter. It also receives *this before construction ends, so nothing may call an
// action through it yet.
EngineViews::EngineViews(Engine& engine)
    : api{engine.game_object_pool, engine.sprites, engine.texts, engine.audio, engine.main_window.game_input,
          engine.game_clock, engine.main_window, engine.world, engine.physics, *this, engine.gizmos},
      engine(engine) {}

game::GameObject& EngineViews::createGameObject() { return engine.createGameObject(); }
// During an update pass the object loses its id at once, but its slot is erased only when the pass
// ends.
void EngineViews::destroyGameObject(uint32_t index) { engine.destroyGameObject(index); }
void EngineViews::preload(const std::string& name) { preloadAsset(engine, name); }
void EngineViews::quit() { engine.quit(); }

gui::MainWindow& EngineViews::window() { return engine.main_window; }
game::GameObjectPool& EngineViews::gameObjects() { return engine.game_object_pool; }
game::Sprites& EngineViews::sprites() { return engine.sprites; }
const std::string& EngineViews::objectName(uint32_t slot) { return engine.world.names.of(slot); }
void EngineViews::transformWritten(uint32_t slot) { engine.world.hierarchy.worldWritten(slot); }
physics::PhysicsWorld& EngineViews::physics() { return engine.physics; }

// Null after unloadGameCode until loadGameCode has run.
const Mono::Assembly* EngineViews::apiAssembly() { return engine.engine_assembly.get(); }
MonoDomain* EngineViews::gameDomain() { return engine.game_domain.get(); }
// Throws while the pool still holds a game object, so the scene must be emptied first.
void EngineViews::unloadGameCode() { engine.unloadGameAssembly(); }
void EngineViews::loadGameCode() { engine.loadGameAssembly(); }
// Throws when code is set aside already. The next loadGameCode then loads from copies, and taking
// back or dropping ends the state; both do nothing when no code is set aside.
void EngineViews::setAsideGameCode() { engine.setAsideGameCode(); }
void EngineViews::takeBackSetAsideGameCode() { engine.takeBackSetAsideGameCode(); }
void EngineViews::dropSetAsideGameCode() { engine.dropSetAsideGameCode(); }
uint64_t EngineViews::nextObjectId() { return engine.next_object_id; }
bool EngineViews::startGame(bool game_project, std::string& entry) { return engine.startGame(game_project, entry); }
void EngineViews::forgetAsset(const std::string& name) { engine.forgetAsset(name); }

void EngineViews::startFreshScene(int32_t random_seed) { engine.startFreshScene(random_seed); }
void EngineViews::stepFrame(double delta_seconds) { engine.stepTestFrame(delta_seconds); }
void EngineViews::saveScreenshot(const std::string& path) { engine.saveScreenshot(path); }
gui::GameInput& EngineViews::input() { return engine.main_window.game_input; }
void EngineViews::replaySession(const std::string& path) { engine.replaySession(session::readSession(path), path); }
bool EngineViews::replaying() { return engine.playback.active(); }
Watchdog& EngineViews::watchdog() { return engine.watchdog; }

}  // namespace pelko
