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
class Sprites;
class Texts;
struct GameClock;
}  // namespace game
namespace gui {
class GameInput;
class MainWindow;
}  // namespace gui
}  // namespace pelko

namespace pelko::api {

// What the game API acts on: the parts of a running engine that game code
// may reach, and the few operations that need more than one of them. The
// engine hands one to GameApi and keeps it alive as long as that lives.
class ApiTarget {
public:
    virtual game::GameObjectPool& gameObjects() = 0;
    // A new game object with its managed half; throws when there is no room
    // or no game code to make it from.
    virtual game::GameObject& createGameObject() = 0;
    // Takes the live game object in slot `index` out of the game; throws
    // when the slot holds none.
    virtual void destroyGameObject(uint32_t index) = 0;

    virtual game::Sprites& sprites() = 0;
    virtual game::Texts& texts() = 0;
    virtual audio::Audio& audio() = 0;
    // Loads the image, font or sound `name` now rather than at its first
    // use; throws when it can't.
    virtual void preload(const std::string& name) = 0;

    virtual const gui::GameInput& input() = 0;
    virtual const game::GameClock& clock() = 0;
    // The window's size and title.
    virtual gui::MainWindow& window() = 0;
    // Ends the frame loop after the frame in progress.
    virtual void quit() = 0;

protected:
    ~ApiTarget() = default;
};

}  // namespace pelko::api
