#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/GameApi.h"
#include "audio/Audio.h"
#include "engine/EngineViews.h"
#include "engine/GameCodeCopies.h"
#include "engine/SetAsideGameCode.h"
#include "game/GameClock.h"
#include "game/GameObjectPool.h"
#include "game/Gizmos.h"
#include "game/Sprites.h"
#include "game/Texts.h"
#include "guard/Watchdog.h"
#include "gui/MainWindow.h"
#include "inspector/Inspector.h"
#include "mono/Assembly.h"
#include "mono/GameDomain.h"
#include "mono/Runtime.h"
#include "mono/mono.h"
#include "physics/PhysicsWorld.h"
#include "reload/GameReload.h"
#include "resources/CacheStorage.h"
#include "resources/FontFaces.h"
#include "resources/textures.h"
#include "world/World.h"
#include "session/Playback.h"
#include "session/Session.h"

namespace pelko {

// Owns everything of a run and drives the frame loop. Fields are declared in
// construction order. The parts it owns (the game API, the inspector, hot
// reload) see it through the narrow views of EngineViews, never through
// these fields.
class Engine {
public:
    Engine();

    void openMainWindow(const std::string& title);
    void startLoop();
    // The loop's close step: the cached textures, then the window. Only for
    // hosts that open a window without running the loop to its end.
    void closeMainWindow();
    void stopLoop();
    // Ends the loop as closing the window does: after the frame in progress,
    // or before the first frame when the loop has not started yet.
    void quit();
    void tryDrawFrame(double delta_seconds);

    // Loads the game assembly into a domain of its own and binds the
    // managed game object class.
    void init();
    // The game's domain entered, Pelko.dll of the working directory loaded
    // into it and, when the working directory has one, a game project's own
    // Game.dll, which references it; then bound.
    void loadGameAssembly();
    // Every class and method of the game assembly the engine calls, bound:
    // start-up and reload both bind here.
    void bindGameAssembly();
    // Forgets the bindings and unloads the game's domain with its code. The
    // game objects must be gone.
    void unloadGameAssembly();
    // A reload that carries the scene over: the running code's domain,
    // assemblies and bindings set aside, alive, while none is current (the
    // new code loads next); then the set-aside code taken back, the new code
    // unloaded, when the new code can't take the scene over, or dropped,
    // unloaded, when it has.
    void setAsideGameCode();
    void takeBackSetAsideGameCode();
    void dropSetAsideGameCode();
    // A new game object in the lowest free slot, its managed constructor run
    // with its id and slot. Needs init.
    game::GameObject& createGameObject();
    // Asks the game object's managed half to attach the component of that
    // full class name; false when it can't.
    bool tryCreateComponent(game::GameObject& object, const std::string& class_name);
    // The game's entry, named in `entry`, attached to a new first game
    // object: a game project's [GameEntry] class, or Pelko.ExampleComponent
    // for pelko's own game. False when it can't be attached; throws when
    // there is no entry.
    bool startGame(bool game_project, std::string& entry);
    // Every game object's managed update, in slot order; the first failure
    // ends the pass. Game objects created or destroyed during the pass are
    // not updated in it, and the destroyed ones leave their slots when it
    // ends, however it ends. Each pass is one frame of the game's clock.
    void updateGameObjects(double delta_seconds);
    // Takes the game object in slot `index` out of the game: no update
    // reaches it from now on, and its slot is erased (its GC handle freed)
    // at the end of the update pass in progress, or at once outside one. The
    // managed Destroy calls this after its components' OnDestroy.
    void destroyGameObject(uint32_t index);
    // The asset `name` changed: its decoded copies are dropped, and its next
    // use reads it anew.
    void forgetAsset(const std::string& name);
    // A game project's folder: "ERROR" starts with what the game's code did,
    // and stack traces name its files relative to the folder.
    void useGameFolder(const std::string& folder);
    // Scene.Reload: every game object ends and the game's entry starts
    // afresh, with the camera and the clock's scale as at start-up.
    void restartScene();
    // The camera's view of the window as it is now, for the sprite pass.
    void updateView();
    // The game's part of a frame: the input the frame reads settled, the
    // textures that wait made, and the update pass.
    void updateGameFrame(double delta_seconds);

    // For game tests: a scene as a game project starts it, in a new domain
    // with nothing of the last one left (its game objects go without their
    // OnDestroy, with the domain); a whole frame stepped by the test, whose
    // failure is thrown; and the scene as drawn now, saved as a PNG.
    void startFreshScene(int32_t random_seed);
    // The game's Rng restarted from `seed`, as Rng.Seed = seed does.
    void seedRandomNumbers(int32_t seed);
    // From the next updated frame on: every updated frame written to the
    // session file at `path`, or the frames of `recorded` played in place
    // of the window's input and frame times; the game's Rng seeded as the
    // session says. Before the game's entry starts, so that all of it runs
    // on the seed. Throws session::SessionError.
    void recordSession(const std::string& path);
    void replaySession(session::Session recorded, const std::string& name);
    void stepTestFrame(double delta_seconds);
    void saveScreenshot(const std::string& path);

    bool loop_running = false;
    game::GameObjectPool game_object_pool{65536};
    uint64_t next_object_id = 0;
    MonoClass* game_object_class = nullptr;
    Mono::Method<void(unsigned long long, unsigned int)> game_object_ctor;
    Mono::Method<void(double)> game_object_invoke_update;
    Mono::Method<Mono::Bool(MonoString*)> game_object_try_create_component;
    // The managed update pass, bound when the game assembly's game object
    // class has it: one call per pass instead of one per game object. Given
    // the frame time and the first id of the pass's new objects.
    Mono::CatchingMethod<double, unsigned long long> game_object_update_pass;
    // The managed FixedUpdate pass and contact dispatch of the physics frame.
    Mono::CatchingMethod<> game_object_fixed_update_pass;
    Mono::CatchingMethod<> game_object_contact_dispatch;
    // Compiles the game's methods ahead of their first calls.
    Mono::Method<void()> prepare_game_code;
    gui::MainWindow main_window;
    std::shared_ptr<std::function<void(double)>> frame_callback;
    // Starts the managed runtime while the Engine is being built.
    Mono::RuntimeJIT runtime{"PelkoDomain"};
    // The game's code runs in a domain of its own, unloaded by a reload.
    Mono::GameDomain game_domain;
    // pelko's C# API (for pelko's own game, with the game in it), and a game
    // project's own code beside it, null for pelko's own game.
    std::shared_ptr<Mono::Assembly> engine_assembly;
    std::shared_ptr<Mono::Assembly> game_assembly;
    // The directory of copies that the game's code was loaded from, empty
    // when it was loaded from the working directory (see GameCodeCopies.h).
    GameCodeCopy game_code_copy;
    // The code that ran before a reload in progress; null outside one.
    std::unique_ptr<SetAsideGameCode> set_aside_code;
    // Textures by resource name; emptied before the window's renderer goes.
    resources::CacheStorage<resources::Texture> textures{game::Sprites::idle_textures};
    // The game objects' sprites, drawn after the update pass and before the
    // frame callback.
    game::Sprites sprites{game_object_pool, textures};
    // Fonts by asset name and size, and the game objects' texts, which the
    // sprite pass draws with the sprites.
    resources::FontFaces fonts;
    game::Texts texts{game_object_pool.getCapacity(), fonts};
    // The game's debug lines, drawn over the sprites.
    game::Gizmos gizmos;
    // Bodies and colliders, stepped by the update pass.
    physics::PhysicsWorld physics{game_object_pool};
    // Sounds and music; let go before SDL is.
    audio::Audio audio;
    // Slots of the game objects destroyed during the update pass in
    // progress. Room for every slot is taken up front: a slot is destroyed
    // at most once per pass, so the frame loop never allocates here.
    std::vector<uint32_t> pending_destroys;
    bool update_pass_running = false;
    // Advanced by every update pass.
    game::GameClock game_clock;
    // Parents and children, names and the camera.
    world::World world{game_object_pool};
    bool quit_requested = false;
    // A game project's folder; empty for pelko's own game.
    std::string game_folder;
    // While "ERROR" is shown the sprites stay drawn as the failure left
    // them, unless drawing them is what failed.
    bool drawing_frozen_sprites = false;
    bool frozen_sprites_failed = false;
    // A played session: the one written as it is played, and the one
    // played back in place of the window's input and frame times.
    std::unique_ptr<session::SessionWriter> session_writer;
    std::vector<SDL_Event> recorded_events;
    session::Playback playback;
    // Interrupts game code that doesn't return.
    Watchdog watchdog{runtime.domain};
    // What the parts below see of this Engine.
    EngineViews views{*this};
    // The native functions of managed code act on this Engine while it lives.
    api::GameApi game_api{views.api};
    // The "Scene" and "Stats" windows, picking, pause and step.
    inspector::Inspector inspector{views};
    // New game code while the game runs, F5 or a new build.
    reload::GameReload game_reload{views};
};

}  // namespace pelko
