#pragma once

#include <mono/metadata/appdomain.h>

#include <cstdint>
#include <string>

namespace Mono {
class Assembly;
}
namespace pelko {
class Watchdog;
}
namespace pelko::game {
class GameObjectPool;
}

namespace pelko::reload {

// What a reload needs of the running game: its game objects, its code to
// unload and load anew, its start, and the assets it caches. The engine
// hands one to GameReload and keeps it alive as long as that lives.
class ReloadableGame {
public:
    virtual game::GameObjectPool& gameObjects() = 0;
    // Takes the game object in slot `index` out of the game, as the managed
    // Destroy ends it after its components' OnDestroy.
    virtual void destroyGameObject(uint32_t index) = 0;

    // Forgets every binding and unloads the game's domain with its code; the
    // game objects must be gone.
    virtual void unloadGameCode() = 0;
    // The game's domain made anew, the run directory's assemblies loaded
    // into it and bound.
    virtual void loadGameCode() = 0;
    // A reload that carries the scene over sets the running code aside,
    // alive, while the new code loads and takes the scene over; then it
    // takes the old code back (the new one unloaded, the old one current as
    // before) or drops it (unloaded).
    virtual void setAsideGameCode() = 0;
    virtual void takeBackSetAsideGameCode() = 0;
    virtual void dropSetAsideGameCode() = 0;
    // The id that the next game object made gets.
    virtual uint64_t nextObjectId() = 0;
    // The game's entry attached to a new first game object: the game
    // project's [GameEntry] class, or Pelko.ExampleComponent for pelko's own
    // game; named in `entry`. False when it can't be attached; throws when
    // there is no entry.
    virtual bool startGame(bool game_project, std::string& entry) = 0;
    // pelko's C# API as loaded into the game's domain now, and that domain;
    // null while no game code is loaded.
    virtual const Mono::Assembly* apiAssembly() = 0;
    virtual MonoDomain* gameDomain() = 0;
    // Watches every call a reload makes into game code.
    virtual Watchdog& watchdog() = 0;

    // The asset `name` changed: whatever holds its old contents lets go of
    // them, and the next use loads it anew.
    virtual void forgetAsset(const std::string& name) = 0;

protected:
    ~ReloadableGame() = default;
};

}  // namespace pelko::reload
