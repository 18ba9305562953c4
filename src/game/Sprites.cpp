#include "game/Sprites.h"

#include <algorithm>

#include "common/SDLException.h"
#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko::game {

namespace {

constexpr uint64_t bitOf(uint32_t slot) { return uint64_t{1} << (slot % 64); }

}  // namespace

Sprites::Sprites(GameObjectPool& pool, TextureCache& textures)
    : pool(pool),
      textures(textures),
      capacity(pool.getCapacity()),
      sprites(std::make_unique<Sprite[]>(capacity)),
      used_flags(std::make_unique<uint64_t[]>(capacity / 64)) {
    order.reserve(capacity);
}

void Sprites::useRenderer(SDL_Renderer* new_renderer) {
    if (new_renderer == renderer) return;
    renderer = new_renderer;
    // Textures belong to the renderer they were made on: every sprite with
    // an image waits for its texture on the new one.
    forEachSlot([this](uint32_t slot) {
        Sprite& sprite = sprites[slot];
        sprite.texture = nullptr;
        if (sprite.image != nullptr) textures_waiting = true;
    });
}

void Sprites::add(uint32_t slot) {
    if (slot >= capacity)
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't give slot %u a sprite: the pool has %u slots", 2, slot, capacity));
    if (has(slot)) PELKO_THROW(UsefulException_, _pelko_format("game object in slot %u has a sprite already", 1, slot));
    sprites[slot] = Sprite{};
    used_flags[slot / 64] |= bitOf(slot);
    ++sprite_count;
    order_stale = true;
}

void Sprites::remove(uint32_t slot) {
    if (!has(slot)) return;
    sprites[slot] = Sprite{};
    used_flags[slot / 64] &= ~bitOf(slot);
    --sprite_count;
    order_stale = true;
}

bool Sprites::has(uint32_t slot) const { return slot < capacity && (used_flags[slot / 64] & bitOf(slot)) != 0; }

const Sprite& Sprites::get(uint32_t slot) const {
    requireSprite(slot);
    return sprites[slot];
}

Sprite& Sprites::checked(uint32_t slot) {
    requireSprite(slot);
    return sprites[slot];
}

void Sprites::requireSprite(uint32_t slot) const {
    if (!has(slot)) PELKO_THROW(UsefulException_, _pelko_format("game object in slot %u has no sprite", 1, slot));
}

void Sprites::takeTexture(Sprite& sprite, const resources::Texture& texture) {
    sprite.texture = texture.texture.get();
    if (!sprite.size_set) sprite.size = {static_cast<float>(texture.width), static_cast<float>(texture.height)};
}

void Sprites::setTexture(uint32_t slot, const std::string& name) {
    Sprite& sprite = checked(slot);
    const resources::Resource& image = resources::getResource(name);
    if (renderer == nullptr) {
        sprite.image = &image;
        sprite.texture = nullptr;
        if (!sprite.size_set) sprite.size = {};
        textures_waiting = true;
        return;
    }
    const resources::Texture& texture = textures.getOrCreate(name, renderer);
    sprite.image = &image;
    takeTexture(sprite, texture);
}

void Sprites::clearTexture(uint32_t slot) {
    Sprite& sprite = checked(slot);
    sprite.image = nullptr;
    sprite.texture = nullptr;
    if (!sprite.size_set) sprite.size = {};
}

void Sprites::setSize(uint32_t slot, Vector2 size) {
    Sprite& sprite = checked(slot);
    sprite.size = size;
    sprite.size_set = true;
}

void Sprites::setVisible(uint32_t slot, bool visible) { checked(slot).visible = visible; }

void Sprites::makeWaitingTextures() {
    forEachSlot([this](uint32_t slot) {
        Sprite& sprite = sprites[slot];
        if (sprite.image == nullptr || sprite.texture != nullptr) return;
        try {
            takeTexture(sprite, textures.getOrCreate(sprite.image->name, renderer));
        } catch (...) {
            // Reported once: the sprite shows nothing rather than failing
            // every frame from now on.
            sprite.image = nullptr;
            throw;
        }
    });
    textures_waiting = false;
}

void Sprites::refreshOrder() {
    bool sorted = true;
    if (order_stale) {
        order.clear();
        forEachSlot([this](uint32_t slot) { order.push_back(keyOf(slot)); });
        order_stale = false;
        sorted = std::is_sorted(order.begin(), order.end());
    } else {
        uint64_t previous = 0;
        for (uint64_t& key : order) {
            key = keyOf(slotOf(key));
            sorted &= previous <= key;
            previous = key;
        }
    }
    if (!sorted) std::sort(order.begin(), order.end());
}

void Sprites::draw() {
    if (renderer == nullptr) return;
    if (textures_waiting) makeWaitingTextures();
    refreshOrder();
    for (const uint64_t key : order) {
        const uint32_t slot = slotOf(key);
        const Sprite& sprite = sprites[slot];
        if (!sprite.visible || sprite.texture == nullptr) continue;
        const Transform& transform = pool.get(slot).transform;
        float width = sprite.size.x * transform.scale.x;
        float height = sprite.size.y * transform.scale.y;
        if (width == 0.0f || height == 0.0f) continue;
        int flip = SDL_FLIP_NONE;
        if (width < 0.0f) {
            width = -width;
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (height < 0.0f) {
            height = -height;
            flip |= SDL_FLIP_VERTICAL;
        }
        const SDL_FRect destination{transform.position.x - width * 0.5f, transform.position.y - height * 0.5f, width,
                                    height};
        // SDL turns clockwise on screen, the engine counter-clockwise.
        if (SDL_RenderCopyExF(renderer, sprite.texture, nullptr, &destination, -transform.rotation_degrees, nullptr,
                              static_cast<SDL_RendererFlip>(flip)) != 0)
            PELKO_THROW(gui::SDLException_);
    }
}

}  // namespace pelko::game
