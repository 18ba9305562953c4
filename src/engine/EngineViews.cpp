#include "engine/EngineViews.h"

#include "engine/Engine.h"
#include "engine/preloadAsset.h"

namespace pelko {

EngineViews::EngineViews(Engine& engine)
    : api{engine.game_object_pool, engine.sprites, engine.texts, engine.audio, engine.main_window.game_input,
          engine.game_clock, engine.main_window, *this},
      engine(engine) {}

game::GameObject& EngineViews::createGameObject() { return engine.createGameObject(); }
void EngineViews::destroyGameObject(uint32_t index) { engine.destroyGameObject(index); }
void EngineViews::preload(const std::string& name) { preloadAsset(engine, name); }
void EngineViews::quit() { engine.quit(); }

gui::MainWindow& EngineViews::window() { return engine.main_window; }
game::GameObjectPool& EngineViews::gameObjects() { return engine.game_object_pool; }
game::Sprites& EngineViews::sprites() { return engine.sprites; }

const Mono::Assembly* EngineViews::apiAssembly() { return engine.engine_assembly.get(); }
MonoDomain* EngineViews::gameDomain() { return engine.game_domain.get(); }
Watchdog& EngineViews::watchdog() { return engine.watchdog; }
void EngineViews::unloadGameCode() { engine.unloadGameAssembly(); }
void EngineViews::loadGameCode() { engine.loadGameAssembly(); }
bool EngineViews::startGame(bool game_project, std::string& entry) { return engine.startGame(game_project, entry); }
void EngineViews::forgetAsset(const std::string& name) { engine.forgetAsset(name); }

}  // namespace pelko
