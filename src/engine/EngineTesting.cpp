// What the game test runner asks of the Engine: fresh scenes, frames it
// steps itself, and screenshots.
#include <SDL_image.h>
#include <imgui.h>

#include <memory>

#include "common/SDLException.h"
#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "engine/Engine.h"
#include "gametests/SimulatedInput.h"

namespace pelko {

void Engine::startFreshScene(int32_t random_seed) {
    // The old scene's objects leave with their domain, without their
    // OnDestroy: a test's leftovers must not run into the next test.
    for (auto at = game_object_pool.begin(); at != game_object_pool.end();) {
        const uint32_t index = at.getIndex();
        ++at;
        sprites.remove(index);
        texts.remove(index);
        world.remove(index);
        game_object_pool.erase(index);
    }
    pending_destroys.clear();
    unloadGameAssembly();
    loadGameAssembly();
    game_clock = {};
    // Nor the last scene's view of its world.
    world.camera.reset();
    world.camera.setLogicalSize(0, 0);
    world.restart_requested = false;
    // What the last test left queued (a pad it unplugged) goes with it.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    physics.resetSettings();
    main_window.game_input = {};
    if (playback.active()) playback.finish();
    main_window.game_input_replayed = false;
    seedRandomNumbers(random_seed);
    std::string entry;
    // Through the reload, which then knows a Scene.Reload's entry.
    if (!game_reload.startGame(true, entry))
        PELKO_THROW(UsefulException_, _pelko_format("couldn't create component '%s'", 1, entry.c_str()));
}

void Engine::stepTestFrame(double delta_seconds) {
    // The window's own events keep it alive; a test's input is its own,
    // apart from the pads it plugs in, which come as SDL's events.
    gametests::deliverPadEvents(main_window.game_input);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (world.restart_requested) restartScene();
    main_window.beginFrame();
    updateView();
    try {
        updateGameFrame(delta_seconds);
        sprites.draw();
    } catch (...) {
        // Game code draws no UI, so the frame has nothing of it to undo.
        ImGui::EndFrame();
        throw;
    }
    main_window.endFrame();
}

void Engine::saveScreenshot(const std::string& path) {
    SDL_Renderer* renderer = main_window.sdl_renderer;
    const auto channel = [](float value) { return static_cast<Uint8>(static_cast<int>(value * 255.0f)); };
    const ImVec4& clear = main_window.clear_color;
    SDL_SetRenderDrawColor(renderer, channel(clear.x), channel(clear.y), channel(clear.z), channel(clear.w));
    SDL_RenderClear(renderer);
    sprites.draw();
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) PELKO_THROW(gui::SDLException_);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!surface) PELKO_THROW(gui::SDLException_);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
        PELKO_THROW(gui::SDLException_);
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
        PELKO_THROW(UsefulException_, _pelko_format("can't save '%s': %s", 2, path.c_str(), IMG_GetError()));
}

}  // namespace pelko
