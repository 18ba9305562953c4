#include "resources/textures.h"

#include <SDL_image.h>

#include <cmath>

#include "common/SDLException.h"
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

}  // namespace

double toSDLDegrees(float radians) {
    constexpr double pi = 3.141592653589793;
    constexpr float two_pi = 6.2831854820251465f;
    const float m = std::fmod(static_cast<float>(radians + pi), two_pi);
    const auto a = static_cast<float>(m - pi);
    return -static_cast<float>(a / pi * 180.0);
}

Texture::Texture(const Resource& resource, SDL_Renderer* renderer)
    : Texture(*resource.openStream(), static_cast<size_t>(resource.size), renderer) {}

Texture::Texture(std::istream& stream, size_t size, SDL_Renderer* renderer) : renderer(renderer) {
    SDL_RWops* rw = SDL_RWFromIStream(stream, size);
    if (rw == nullptr) {
        PELKO_THROW(gui::SDLException_);
    }
    if (!pngReachesIEND(rw, static_cast<Sint64>(size))) {
        SDL_RWclose(rw);
        SDL_SetError("truncated PNG: the data ends before its IEND chunk");
        PELKO_THROW(gui::IMGException_);
    }
    // freesrc 1: SDL_image closes the adapter itself, on failure too.
    texture = std::shared_ptr<SDL_Texture>(IMG_LoadTexture_RW(renderer, rw, 1), destroyTexture);
    if (!texture) {
        PELKO_THROW(gui::IMGException_);
    }
    if (SDL_QueryTexture(texture.get(), nullptr, nullptr, &width, &height) != 0) {
        PELKO_THROW(gui::SDLException_);
    }
}

void Texture::render(const SDL_RenderCopyExF_Params& params) const {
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
