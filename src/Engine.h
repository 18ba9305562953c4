#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/GameObjectPool.h"
#include "gui/MainWindow.h"
#include "mono/Assembly.h"
#include "mono/Runtime.h"
#include "mono/mono.h"
#include "resources/CacheStorage.h"
#include "resources/textures.h"

namespace pelko {

// Owns everything of a run and drives the frame loop. Fields are declared in
// construction order.
class Engine {
public:
    Engine();

    void openMainWindow(const std::string& title);
    void startLoop();
    // The loop's close step: the cached textures, then the window. Only for
    // hosts that open a window without running the loop to its end.
    void closeMainWindow();
    void stopLoop();
    void tryDrawFrame(double delta_seconds);

    // Loads the game assembly and binds the managed game object class.
    void init();
    // A new game object in the lowest free slot, its managed constructor run
    // with its id and slot. Needs init.
    game::GameObject& createGameObject();
    // Asks the game object's managed half to attach the component of that
    // full class name; false when it can't.
    bool tryCreateComponent(game::GameObject& object, const std::string& class_name);
    // Every game object's managed update, in slot order; the first failure
    // ends the pass.
    void updateGameObjects(double delta_seconds);

    bool loop_running = false;
    game::GameObjectPool game_object_pool{65536};
    uint64_t next_object_id = 0;
    MonoClass* game_object_class = nullptr;
    Mono::Method<void(unsigned long long, unsigned int)> game_object_ctor;
    Mono::Method<void(double)> game_object_invoke_update;
    Mono::Method<Mono::Bool(MonoString*)> game_object_try_create_component;
    gui::MainWindow main_window;
    std::shared_ptr<std::function<void(double)>> frame_callback;
    // Starts the managed runtime while the Engine is being built.
    Mono::RuntimeJIT runtime{"PelkoDomain"};
    std::shared_ptr<Mono::Assembly> engine_assembly;
    // Textures by resource name; emptied before the window's renderer goes.
    resources::CacheStorage<resources::Texture> textures;
};

}  // namespace pelko
