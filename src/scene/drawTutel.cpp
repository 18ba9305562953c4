/*
 * Draws a sprite whose angle follows the number of calls made, not the time elapsed. The count is
 * a static inside drawTutel, so all callers share it.
 */
#include "scene/drawTutel.h"

#include <limits>
#include <numbers>
#include <string>

#include "engine/Engine.h"
#include "resources/textures.h"

namespace pelko::tutel {

int32_t nextCount(int32_t count) { return count == std::numeric_limits<int32_t>::max() ? 0 : count + 1; }

float angle(int32_t count, int32_t fps_max) {
    if (fps_max == 0) {
        return 0.0f;
    }
    // With fps_max 60, call 150 gives 150 / 60 = 2, a quarter turn; call 480 gives 8, which wraps
    // to 0.
    const int32_t step = (count / fps_max) % 8;
    return static_cast<float>(step * (std::numbers::pi / 4.0));
}

}  // namespace pelko::tutel

void drawTutel(pelko::Engine& engine) {
    // Starts at 1: the first step comes at call fps_max, not fps_max + 1.
    static int32_t si = 1;
    static const std::string name = "tutel.png";

    const pelko::resources::Texture& texture =
        engine.textures.getOrCreate(name, engine.main_window.sdl_renderer);
    const int32_t n = si;
    si = pelko::tutel::nextCount(n);

    pelko::resources::SDL_RenderCopyExF_Params params;
    params.dstrect = SDL_FRect{100.0f, 100.0f, 400.0f, 400.0f};
    params.angle = pelko::tutel::angle(n, engine.main_window.fps_max);
    texture.render(params);
}
