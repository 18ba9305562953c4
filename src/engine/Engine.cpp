#include "engine/Engine.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "common/UsefulException.h"
#include "common/describeFailure.h"
#include "common/log.h"
#include "common/time.h"
#include "common/visibleNul.h"
#include "engine/FrameCap.h"
#include "engine/GameErrorHeadline.h"
#include "gametests/GameTestRunner.h"
#include "guard/GameThreads.h"
#include "guard/ThreadFailures.h"
#include "gui/ErrorWindow.h"
#include "mono/ManagedException.h"
#include "mono/SourcePaths.h"

namespace pelko {

namespace {

// Leaves Dear ImGui ready for the next NewFrame after a failure cut a frame
// short: whatever windows, menus or style pushes the failure left open are
// closed, then the frame is ended without rendering.
void abandonUiFrame() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || !context->WithinFrameScope) return;
#if IMGUI_VERSION_NUM >= 19150
    ImGui::ErrorRecoveryTryToRecoverState(&context->StackSizesInNewFrame);
#else
    ImGui::ErrorCheckEndFrameRecover(nullptr);
#endif
    ImGui::EndFrame();
}

}  // namespace

Engine::Engine() {
    pending_destroys.reserve(game_object_pool.getCapacity());
    gametests::registerTestFunctions();
    threadFailures::install();
    gameThreads::install();
    sprites.useTexts(texts);
}

void Engine::openMainWindow(const std::string& title) {
    main_window.open(title);
    sprites.useRenderer(main_window.sdl_renderer);
}

void Engine::closeMainWindow() {
    // A texture must not outlive the renderer it was made on, and close()
    // destroys the renderer.
    sprites.useRenderer(nullptr);
    textures.clear();
    audio.close();
    main_window.close();
}

void Engine::startLoop() {
    if (loop_running) PELKO_THROW(UsefulException_, "loop is running already");

    int64_t previous_start = getMonotonicTimeNsec();
    loop_running = !quit_requested;
    while (true) {
        main_window.pollEvents(&loop_running);
        if (!loop_running) break;

        const int64_t frame_start = getMonotonicTimeNsec();
        if (frame_start < previous_start)
            PELKO_THROW(UsefulException_, "monotonic clock returned unexpected value");
        const double delta_seconds = static_cast<double>(frame_start - previous_start) / 1000000000.0;

        tryDrawFrame(delta_seconds);

        // Read after the frame: an fps_max typed in this frame applies now.
        const int64_t delay_ms = frameCapDelayMs(main_window.fps_max, getMonotonicTimeNsec() - frame_start);
        if (delay_ms > 0) SDL_Delay(static_cast<Uint32>(delay_ms));

        if (!loop_running) break;
        previous_start = frame_start;
    }
    closeMainWindow();
}

void Engine::updateGameFrame(double delta_seconds) {
    gui::GameInput& input = main_window.game_input;
    if (playback.active()) {
        const session::Frame& frame = playback.next();
        for (const SDL_Event& event : frame.events) input.handleEvent(event);
        input.beginFrame(frame.keys_taken, frame.mouse_taken);
        delta_seconds = frame.delta_seconds;
    } else {
        input.beginFrame();
    }
    if (session_writer) {
        session_writer->writeFrame(delta_seconds, input.keysTaken(), input.mouseTaken(), recorded_events);
        recorded_events.clear();
    }
    sprites.makeWaitingTextures();
    gizmos.clear();
    updateGameObjects(delta_seconds);
    if (playback.active() && playback.exhausted()) {
        playback.finish();
        main_window.game_input_replayed = false;
    }
}

void Engine::seedRandomNumbers(int32_t seed) {
    MonoClass* rng = engine_assembly == nullptr ? nullptr : mono_class_from_name(engine_assembly->image, "Pelko", "Rng");
    // An API without Rng has no random numbers to repeat.
    if (rng == nullptr || mono_class_get_method_from_name(rng, "set_Seed", 1) == nullptr) return;
    const Mono::Method<void(int)> set_seed(rng, "set_Seed");
    set_seed(nullptr, seed);
}

void Engine::recordSession(const std::string& path) {
    // The seed the game's Rng would have taken from the clock, taken here
    // so that the session can give it to the replay.
    const auto seed = static_cast<int32_t>(getMonotonicTimeNsec() ^ (getMonotonicTimeNsec() >> 32));
    session_writer = std::make_unique<session::SessionWriter>(path, session::currentBuildId(), seed);
    seedRandomNumbers(seed);
    // Room for the events of many frames up front: frames don't allocate.
    recorded_events.reserve(4096);
    main_window.recorded_events = &recorded_events;
}

void Engine::replaySession(session::Session recorded, const std::string& name) {
    seedRandomNumbers(recorded.random_seed);
    playback.start(std::move(recorded), name);
    main_window.game_input_replayed = true;
    if (playback.exhausted()) {
        playback.finish();
        main_window.game_input_replayed = false;
    }
}

void Engine::stopLoop() { loop_running = false; }

void Engine::useGameFolder(const std::string& folder) {
    Mono::setGameSourceFolder(folder);
    game_folder = Mono::gameSourceFolder();
}

void Engine::restartScene() {
    world.restart_requested = false;
    world.camera.reset();
    game_clock.scale = 1.0;
    game_reload.restartScene();
}

void Engine::updateView() {
    int width = 0, height = 0;
    main_window.getSize(&width, &height);
    sprites.setView(world.camera.viewFor({width, height}));
}

void Engine::quit() {
    quit_requested = true;
    loop_running = false;
}

void Engine::tryDrawFrame(double delta_seconds) {
    static std::string error_message;
    static bool draw_error_window = false;

    try {
        // Between two frames: new game code takes the scene over, out of
        // "ERROR".
        if (main_window.reload_requested) {
            main_window.reload_requested = false;
            game_reload.requestReload();
        }
        if (main_window.restart_requested) {
            main_window.restart_requested = false;
            game_reload.requestRestart();
        }
        if (game_reload.reloadIfAsked()) {
            draw_error_window = false;
            frozen_sprites_failed = false;
        }
        if (world.restart_requested && !draw_error_window) restartScene();
        main_window.beginFrame();
        updateView();
        if (draw_error_window) {
            if (!frozen_sprites_failed) {
                drawing_frozen_sprites = true;
                sprites.draw();
                gizmos.draw(main_window.sdl_renderer, sprites.currentView());
                drawing_frozen_sprites = false;
            }
            gui::drawErrorWindow(error_message, &draw_error_window);
        } else {
            frozen_sprites_failed = false;
            // One at a time: closing "ERROR" shows the next.
            threadFailures::raisePending();
            if (inspector.beginGameFrame(delta_seconds) && !game_reload.stopped()) updateGameFrame(delta_seconds);
            inspector.updatePassDone();
            sprites.draw();
            gizmos.draw(main_window.sdl_renderer, sprites.currentView());
            inspector.drawPassDone();
            if (frame_callback) (*frame_callback)(delta_seconds);
        }
        game_reload.drawBuildErrors();
        main_window.endFrame();
    } catch (...) {
        error_message = withVisibleNul(describeCurrentFailure());
        draw_error_window = true;
        frozen_sprites_failed = drawing_frozen_sprites;
        drawing_frozen_sprites = false;
        logFailure(error_message);
        // "ERROR" shows the managed exception as well, which standard error
        // has just above the report; for a game project after a headline of
        // what its own code did.
        const std::string managed = Mono::describeCurrentManagedException();
        if (game_folder.empty()) {
            error_message += managed;
        } else {
            const std::string description = managed.empty() ? managed : managed.substr(2);
            error_message =
                gameErrorHeadline(description, game_folder) + error_message + Mono::withGameSourcesRelative(managed);
        }
        abandonUiFrame();
    }
}

}  // namespace pelko
