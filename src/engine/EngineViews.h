#pragma once

#include "api/ApiTarget.h"
#include "inspector/InspectedGame.h"
#include "reload/ReloadableGame.h"
#include "gametests/TestableGame.h"

namespace pelko {

class Engine;

// The engine as the parts it owns see it: the game API, the inspector and
// hot reload each get the narrow view their folder declares, and reach the
// Engine only through it. Made by the Engine after the parts it names.
class EngineViews final : public api::ApiActions, public inspector::InspectedGame, public reload::ReloadableGame,
                          public gametests::TestableGame {
public:
    explicit EngineViews(Engine& engine);

    EngineViews(const EngineViews&) = delete;
    EngineViews& operator=(const EngineViews&) = delete;

    game::GameObject& createGameObject() override;
    void destroyGameObject(uint32_t index) override;
    void preload(const std::string& name) override;
    void quit() override;

    gui::MainWindow& window() override;
    game::GameObjectPool& gameObjects() override;
    game::Sprites& sprites() override;
    const std::string& objectName(uint32_t slot) override;
    void transformWritten(uint32_t slot) override;
    physics::PhysicsWorld& physics() override;

    const Mono::Assembly* apiAssembly() override;
    MonoDomain* gameDomain() override;
    void unloadGameCode() override;
    void loadGameCode() override;
    void setAsideGameCode() override;
    void takeBackSetAsideGameCode() override;
    void dropSetAsideGameCode() override;
    uint64_t nextObjectId() override;
    bool startGame(bool game_project, std::string& entry) override;
    void forgetAsset(const std::string& name) override;

    void startFreshScene(int32_t random_seed) override;
    void stepFrame(double delta_seconds) override;
    void saveScreenshot(const std::string& path) override;
    gui::GameInput& input() override;
    void replaySession(const std::string& path) override;
    bool replaying() override;
    Watchdog& watchdog() override;

    // The game API's view: the parts themselves, and the actions above.
    api::ApiTarget api;

private:
    Engine& engine;
};

}  // namespace pelko
