#pragma once

#include <cstdint>
#include <string>

namespace pelko {
namespace audio {
class Audio;
}
namespace game {
class GameObject;
class GameObjectPool;
class Gizmos;
class Sprites;
class Texts;
struct GameClock;
}  // namespace game
namespace physics {
class PhysicsWorld;
}
namespace gui {
class GameInput;
class MainWindow;
}  // namespace gui
namespace world {
struct World;
}
}  // namespace pelko

namespace pelko::api {

// The operations of the game API that need more than one part of the
// engine.
class ApiActions {
public:
    // A new game object with its managed half; throws when there is no room
    // or no game code to make it from.
    virtual game::GameObject& createGameObject() = 0;
    // Takes the live game object in slot `index` out of the game; throws
    // when the slot holds none.
    virtual void destroyGameObject(uint32_t index) = 0;
    // Loads the image, font or sound `name` now rather than at its first
    // use; throws when it can't.
    virtual void preload(const std::string& name) = 0;
    // Ends the frame loop after the frame in progress.
    virtual void quit() = 0;

protected:
    ~ApiActions() = default;
};

// What the game API acts on: the parts of a running engine that game code
// may reach, held directly so that a call from C# costs no more than the
// part it reaches, and the actions above. The engine hands one to GameApi
// and keeps it, and all it names, alive as long as that lives.
struct ApiTarget {
    game::GameObjectPool& game_objects;
    game::Sprites& sprites;
    game::Texts& texts;
    audio::Audio& audio;
    const gui::GameInput& input;
    // Game code sets its scale.
    game::GameClock& clock;
    // The window's size and title.
    gui::MainWindow& window;
    // Parents and children, names, the camera.
    world::World& world;
    physics::PhysicsWorld& physics;
    ApiActions& actions;
    game::Gizmos& gizmos;
};

}  // namespace pelko::api
