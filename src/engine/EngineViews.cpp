#include "engine/EngineViews.h"

#include "engine/Engine.h"
#include "engine/preloadAsset.h"

namespace pelko {

game::GameObjectPool& EngineViews::gameObjects() { return engine.game_object_pool; }
game::GameObject& EngineViews::createGameObject() { return engine.createGameObject(); }
void EngineViews::destroyGameObject(uint32_t index) { engine.destroyGameObject(index); }
game::Sprites& EngineViews::sprites() { return engine.sprites; }
game::Texts& EngineViews::texts() { return engine.texts; }
audio::Audio& EngineViews::audio() { return engine.audio; }
void EngineViews::preload(const std::string& name) { preloadAsset(engine, name); }
const gui::GameInput& EngineViews::input() { return engine.main_window.game_input; }
const game::GameClock& EngineViews::clock() { return engine.game_clock; }
gui::MainWindow& EngineViews::window() { return engine.main_window; }
void EngineViews::quit() { engine.quit(); }

const Mono::Assembly* EngineViews::apiAssembly() { return engine.engine_assembly.get(); }
MonoDomain* EngineViews::gameDomain() { return engine.game_domain.get(); }
void EngineViews::unloadGameCode() { engine.unloadGameAssembly(); }
void EngineViews::loadGameCode() { engine.loadGameAssembly(); }
bool EngineViews::startGame(bool game_project, std::string& entry) { return engine.startGame(game_project, entry); }
void EngineViews::forgetAsset(const std::string& name) { engine.forgetAsset(name); }

}  // namespace pelko
