/*
 * Turns image data into SDL textures and draws them with rotation. The Resource constructor
 * delegates to the stream one, which wraps the stream in an SDL_RWops, checks a PNG for its end
 * and its declared size, and only then lets SDL_image decode it. The checks have to leave the read
 * position alone, since the decoder continues on the same adapter. The short render overloads fill
 * in an SDL_RenderCopyExF_Params and pass it to the full one.
 */
#include "resources/textures.h"

#include <SDL_image.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/SDLException.h"
#include "common/pelko_format.h"
#include "resources/SDLStreamAdapter.h"
#include "resources/pngChunks.h"

namespace pelko::resources {

namespace {

void destroyTexture(SDL_Texture* texture) {
    // A failed load leaves a null pointer behind; SDL would set its error
    // text for it and bury the one being reported.
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
}

// SDL_image fails through SDL's error text; so do the refusals made for it.
[[noreturn]] void refuseImage(SDL_RWops* rw, const std::string& why) {
    // Closed before the text is set, so that nothing the close does to SDL's error can replace the
    // reason. The "%s" keeps a percent sign in the reason from being read as a format.
    SDL_RWclose(rw);
    SDL_SetError("%s", why.c_str());
    PELKO_THROW(gui::IMGException_);
}

void refuseOversizedPng(SDL_RWops* rw, Sint64 size, SDL_Renderer* renderer) {
    const std::optional<PngSize> declared = pngDeclaredSize(rw, size);
    if (!declared) return;
    const std::string refusal = imageSizeRefusal(declared->width, declared->height, textureSizeLimit(renderer));
    if (!refusal.empty()) refuseImage(rw, refusal);
}

}  // namespace

SDL_Point textureSizeLimit(SDL_Renderer* renderer) {
    constexpr int unnamed_limit = 16384;
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
        // Falling back to the default is no failure, so the error text SDL left is dropped.
        SDL_ClearError();
        return {unnamed_limit, unnamed_limit};
    }
    // Each axis falls back on its own when the renderer reports 0 for it.
    return {info.max_texture_width > 0 ? info.max_texture_width : unnamed_limit,
            info.max_texture_height > 0 ? info.max_texture_height : unnamed_limit};
}

std::string imageSizeRefusal(uint32_t width, uint32_t height, SDL_Point limit) {
    if (width > static_cast<uint32_t>(limit.x) || height > static_cast<uint32_t>(limit.y))
        return _pelko_format("the image is %u x %u pixels: the renderer takes textures of at most %i x %i", 4, width,
                             height, limit.x, limit.y);
    // Needs 64 bits: 32768 x 32768 x 4 is 2^32, which would wrap to 0 in 32 and pass. An image of
    // 16384 x 16384 comes to exactly the limit and is accepted.
    const uint64_t decoded = uint64_t{width} * height * 4;
    if (decoded > image_decoded_limit) {
        // In whole MiB, rounded up, so that a size just past the limit reads
        // as more than it.
        constexpr uint64_t mib = uint64_t{1} << 20;
        return _pelko_format("the image is %u x %u pixels: decoded it would take %lu MiB, more than the %lu MiB an "
                             "image may take",
                             4, width, height, static_cast<unsigned long>((decoded + mib - 1) / mib),
                             static_cast<unsigned long>(image_decoded_limit / mib));
    }
    return {};
}

// Shifts by pi, wraps with fmod and shifts back, which gives -pi up to pi, then negates for SDL's
// direction. An angle of 3pi/2 becomes 5pi/2, wraps to pi/2, shifts to -pi/2 and comes out as 90
// degrees clockwise. fmod keeps the sign of its first argument, so an angle below -pi ends up
// outside that range.
double toSDLDegrees(float radians) {
    constexpr double pi = 3.141592653589793;
    constexpr float two_pi = 6.2831854820251465f;
    const float m = std::fmod(static_cast<float>(radians + pi), two_pi);
    const auto a = static_cast<float>(m - pi);
    return -static_cast<float>(a / pi * 180.0);
}

// The temporary stream lives until the delegated constructor returns, and the image is decoded by
// then.
Texture::Texture(const Resource& resource, SDL_Renderer* renderer)
    : Texture(*resource.openStream(), static_cast<size_t>(resource.size), renderer) {}

Texture::Texture(std::istream& stream, size_t size, SDL_Renderer* renderer) : renderer(renderer) {
    SDL_RWops* rw = SDL_RWFromIStream(stream, size);
    if (rw == nullptr) {
        PELKO_THROW(gui::SDLException_);
    }
    // Either check closes rw itself when it refuses the image; otherwise rw stays open for the
    // loader.
    if (!pngReachesIEND(rw, static_cast<Sint64>(size)))
        refuseImage(rw, "truncated PNG: the data ends before its IEND chunk");
    refuseOversizedPng(rw, static_cast<Sint64>(size), renderer);
    // freesrc 1: SDL_image closes the adapter itself, on failure too.
    texture = std::shared_ptr<SDL_Texture>(IMG_LoadTexture_RW(renderer, rw, 1), destroyTexture);
    if (!texture) {
        PELKO_THROW(gui::IMGException_);
    }
    // If this throws, the texture member is already built, so its deleter still frees the SDL
    // texture.
    if (SDL_QueryTexture(texture.get(), nullptr, nullptr, &width, &height) != 0) {
        PELKO_THROW(gui::SDLException_);
    }
}

void Texture::render(const SDL_RenderCopyExF_Params& params) const {
    // The pointers lead into params and are used only during the call below; null selects SDL's
    // default.
    const SDL_Rect* srcrect = params.srcrect ? &*params.srcrect : nullptr;
    const SDL_FRect* dstrect = params.dstrect ? &*params.dstrect : nullptr;
    const SDL_FPoint* center = params.center ? &*params.center : nullptr;
    if (SDL_RenderCopyExF(renderer, texture.get(), srcrect, dstrect, toSDLDegrees(params.angle), center,
                          params.flip) != 0) {
        PELKO_THROW(gui::SDLException_);
    }
}

void Texture::render(const SDL_FRect& dstrect) const {
    SDL_RenderCopyExF_Params params;
    params.dstrect = dstrect;
    render(params);
}

void Texture::render(const SDL_FRect& dstrect, const SDL_Rect& srcrect) const {
    SDL_RenderCopyExF_Params params;
    params.dstrect = dstrect;
    params.srcrect = srcrect;
    render(params);
}

}  // namespace pelko::resources
