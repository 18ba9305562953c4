#pragma once

#include "api/ApiTarget.h"
#include "inspector/InspectedGame.h"
#include "reload/ReloadableGame.h"

namespace pelko {

class Engine;

// The engine as the parts it owns see it: the game API, the inspector and
// hot reload each get the narrow view their folder declares, and reach the
// Engine only through it.
class EngineViews final : public api::ApiTarget, public inspector::InspectedGame, public reload::ReloadableGame {
public:
    explicit EngineViews(Engine& engine) : engine(engine) {}

    EngineViews(const EngineViews&) = delete;
    EngineViews& operator=(const EngineViews&) = delete;

    game::GameObjectPool& gameObjects() override;
    game::GameObject& createGameObject() override;
    void destroyGameObject(uint32_t index) override;
    game::Sprites& sprites() override;
    game::Texts& texts() override;
    audio::Audio& audio() override;
    void preload(const std::string& name) override;
    const gui::GameInput& input() override;
    const game::GameClock& clock() override;
    gui::MainWindow& window() override;
    void quit() override;

    const Mono::Assembly* apiAssembly() override;
    MonoDomain* gameDomain() override;
    void unloadGameCode() override;
    void loadGameCode() override;
    bool startGame(bool game_project, std::string& entry) override;
    void forgetAsset(const std::string& name) override;

private:
    Engine& engine;
};

}  // namespace pelko
