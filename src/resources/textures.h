#pragma once

// Images decoded by SDL_image into textures of a renderer, and drawn with
// rotation.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>

#include "resources/resources.h"

namespace pelko::resources {

// What Texture::render hands to SDL_RenderCopyExF. Empty optionals mean the
// whole texture, the whole target and the destination's centre.
struct SDL_RenderCopyExF_Params {
    std::optional<SDL_Rect> srcrect;
    std::optional<SDL_FRect> dstrect;
    std::optional<SDL_FPoint> center;
    float angle = 0.0f;  // radians, counter-clockwise on screen
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

// The engine's counter-clockwise radians as SDL's clockwise degrees, reduced
// to one turn for every angle from -pi on.
double toSDLDegrees(float radians);

// An image decoded into a texture of `renderer`. Copies share the one SDL
// texture, destroyed with the last copy; that must happen before the
// renderer is destroyed.
class Texture {
public:
    Texture(const Resource& resource, SDL_Renderer* renderer);
    // Reads the image from the stream's current position.
    Texture(std::istream& stream, size_t size, SDL_Renderer* renderer);

    void render(const SDL_RenderCopyExF_Params& params) const;
    void render(const SDL_FRect& dstrect) const;
    void render(const SDL_FRect& dstrect, const SDL_Rect& srcrect) const;

    SDL_Renderer* renderer;
    std::shared_ptr<SDL_Texture> texture;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace pelko::resources
