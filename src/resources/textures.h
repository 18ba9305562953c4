#pragma once

// Images decoded by SDL_image into textures of a renderer, and drawn with
// rotation.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>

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

// The largest texture `renderer` takes, in pixels across and down: what
// the renderer reports, or 16384 x 16384 for one that names no limit
// (SDL's software renderer), as Mesa's GL renderer has it.
SDL_Point textureSizeLimit(SDL_Renderer* renderer);

// The most bytes an image may decode to, whatever the renderer takes: that
// of 16384 x 16384 pixels of RGBA. SDL_image sizes its pixels in an int, so
// an image of 2 GiB or more would crash it.
constexpr uint64_t image_decoded_limit = uint64_t{1} << 30;

// Why an image of `width` x `height` pixels can't become a texture of a
// renderer that takes `limit`; empty when it can.
std::string imageSizeRefusal(uint32_t width, uint32_t height, SDL_Point limit);

// An image decoded into a texture of `renderer`. Copies share the one SDL
// texture, destroyed with the last copy; that must happen before the
// renderer is destroyed.
class Texture {
public:
    Texture(const Resource& resource, SDL_Renderer* renderer);
    // Reads the image from the stream's current position. A PNG larger
    // than textureSizeLimit(renderer) or image_decoded_limit is refused from
    // its header, before it is decoded.
    Texture(std::istream& stream, size_t size, SDL_Renderer* renderer);

    void render(const SDL_RenderCopyExF_Params& params) const;
    void render(const SDL_FRect& dstrect) const;
    void render(const SDL_FRect& dstrect, const SDL_Rect& srcrect) const;

    SDL_Renderer* renderer;
    std::shared_ptr<SDL_Texture> texture;
    int32_t width = 0;
    int32_t height = 0;
};

// What a texture takes for the texture cache's bound: 4 bytes a pixel.
inline uint64_t cacheCost(const Texture& texture) {
    return static_cast<uint64_t>(texture.width) * static_cast<uint64_t>(texture.height) * 4;
}

}  // namespace pelko::resources
