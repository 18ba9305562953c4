#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "resources/resources.h"

namespace pelko::resources {

// A read-only SDL_RWops over `stream` reporting `size` as its size. The
// adapter does not own the stream, which must outlive it; SDL_RWclose frees
// the adapter only. Null if SDL cannot allocate one.
SDL_RWops* SDL_RWFromIStream(std::istream& stream, size_t size);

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

// One T per resource name, built from the resource on first use. References
// stay valid until the entry goes with clear() or the cache itself.
template <typename T>
class CacheStorage {
public:
    // The stored T, built from getResource(name) and `args` if absent. If
    // building throws, nothing is stored and the next call tries again.
    template <typename... Args>
    T& getOrCreate(const std::string& name, Args&&... args) {
        if (const auto found = storage.find(name); found != storage.end()) {
            return found->second;
        }
        T created(getResource(name), std::forward<Args>(args)...);
        return storage.emplace(name, std::move(created)).first->second;
    }

    // Releases every entry. Textures must go before their renderer does.
    void clear() { storage.clear(); }

    size_t size() const { return storage.size(); }

private:
    std::unordered_map<std::string, T> storage;
};

}  // namespace pelko::resources
