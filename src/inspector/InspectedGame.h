#pragma once

#include <cstdint>
#include <string>

namespace Mono {
class Assembly;
}
namespace pelko {
class Watchdog;
namespace game {
class GameObjectPool;
class Sprites;
}  // namespace game
namespace gui {
class MainWindow;
}
namespace physics {
class PhysicsWorld;
}
}  // namespace pelko

namespace pelko::inspector {

// What the inspector sees of a running game: its game objects and sprites,
// the window it draws its windows in, and the game's code for reading
// components. The engine hands one to the Inspector and keeps it alive as
// long as that lives.
class InspectedGame {
public:
    virtual gui::MainWindow& window() = 0;
    virtual game::GameObjectPool& gameObjects() = 0;
    virtual game::Sprites& sprites() = 0;
    virtual physics::PhysicsWorld& physics() = 0;
    // pelko's C# API as loaded into the game's domain now; null while no
    // game code is loaded.
    virtual const Mono::Assembly* apiAssembly() = 0;
    // Watches every call the inspector makes into game code.
    virtual Watchdog& watchdog() = 0;
    // The name the game gave the game object in `slot`, "" for none.
    virtual const std::string& objectName(uint32_t slot) = 0;
    // The transform in `slot` was written in place: whatever follows it
    // (its children) follows now.
    virtual void transformWritten(uint32_t slot) = 0;

protected:
    ~InspectedGame() = default;
};

}  // namespace pelko::inspector
