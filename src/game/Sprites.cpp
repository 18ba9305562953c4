#include "game/Sprites.h"

#include <algorithm>
#include <cmath>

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
    drawn.reserve(capacity);
    keys.reserve(capacity);
    calls.reserve(capacity);
    oversized.reserve(64);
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
    order_stale = true;
}

void Sprites::forgetTexture(const std::string& name) {
    forEachSlot([this, &name](uint32_t slot) {
        Sprite& sprite = sprites[slot];
        if (sprite.image == nullptr || sprite.image->name != name) return;
        sprite.texture = nullptr;
        textures_waiting = true;
        order_stale = true;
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

void Sprites::requireSprite(uint32_t slot) const {
    if (!has(slot)) PELKO_THROW(UsefulException_, _pelko_format("game object in slot %u has no sprite", 1, slot));
}

Sprite& Sprites::changed(uint32_t slot) {
    requireSprite(slot);
    order_stale = true;
    return sprites[slot];
}

void Sprites::takeTexture(Sprite& sprite, const resources::Texture& texture) {
    sprite.texture = texture.texture.get();
    if (!sprite.size_set) sprite.size = {static_cast<float>(texture.width), static_cast<float>(texture.height)};
}

void Sprites::setTexture(uint32_t slot, const std::string& name) {
    requireSprite(slot);
    const resources::Resource& image = resources::findAsset(name);
    if (renderer == nullptr) {
        Sprite& sprite = changed(slot);
        sprite.image = &image;
        sprite.texture = nullptr;
        if (!sprite.size_set) sprite.size = {};
        textures_waiting = true;
        return;
    }
    const resources::Texture& texture = textures.getOrCreate(name, renderer);
    Sprite& sprite = changed(slot);
    sprite.image = &image;
    takeTexture(sprite, texture);
}

void Sprites::clearTexture(uint32_t slot) {
    Sprite& sprite = changed(slot);
    sprite.image = nullptr;
    sprite.texture = nullptr;
    if (!sprite.size_set) sprite.size = {};
}

void Sprites::setSize(uint32_t slot, Vector2 size) {
    Sprite& sprite = changed(slot);
    sprite.size = size;
    sprite.size_set = true;
}

void Sprites::setVisible(uint32_t slot, bool visible) { changed(slot).visible = visible; }

void Sprites::makeTextures() {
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
        order_stale = true;
    });
    textures_waiting = false;
}

void Sprites::rebuildOrder() {
    drawn.clear();
    forEachSlot([this](uint32_t slot) {
        const Sprite& sprite = sprites[slot];
        if (sprite.visible && sprite.texture != nullptr)
            drawn.push_back({slot, 0, sprite.texture, sprite.size, pool.get(slot).transform.z_order});
    });
    calls.resize(drawn.size());
    order_stale = false;
    placeInDrawOrder();
}

void Sprites::placeInDrawOrder() {
    keys.clear();
    for (uint32_t index = 0; index < drawn.size(); ++index) keys.push_back(keyOf(drawn[index].z_order, index));
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    for (uint32_t place = 0; place < keys.size(); ++place) drawn[indexOf(keys[place])].place = place;
}

bool Sprites::gatherCalls() {
    bool placed = true;
    oversized.clear();
    for (Drawn& sprite : drawn) {
        const Transform& transform = pool.get(sprite.slot).transform;
        if (transform.z_order != sprite.z_order) {
            sprite.z_order = transform.z_order;
            placed = false;
        }
        DrawCall& call = calls[sprite.place];

        float width = sprite.size.x * transform.scale.x;
        float height = sprite.size.y * transform.scale.y;
        // One test for the rare ones: false for a NaN, an infinity and for
        // a sprite that reaches far beyond the window.
        if (!(std::abs(width) + std::abs(height) + std::abs(transform.position.x) + std::abs(transform.position.y) <=
              static_cast<float>(oversized_sprite_reach)) ||
            !std::isfinite(transform.rotation_degrees)) {
            gatherUnusual(sprite, transform, call);
            continue;
        }
        if (width == 0.0f || height == 0.0f) {
            call.texture = nullptr;
            continue;
        }
        int flip = SDL_FLIP_NONE;
        if (width < 0.0f) {
            width = -width;
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (height < 0.0f) {
            height = -height;
            flip |= SDL_FLIP_VERTICAL;
        }
        // SDL turns clockwise on screen, the engine counter-clockwise.
        call = {sprite.texture,
                {transform.position.x - width * 0.5f, transform.position.y - height * 0.5f, width, height},
                -transform.rotation_degrees,
                static_cast<SDL_RendererFlip>(flip)};
    }
    return placed;
}

void Sprites::gatherUnusual(const Drawn& sprite, const Transform& transform, DrawCall& call) {
    call.texture = nullptr;
    const double values[] = {sprite.size.x,       sprite.size.y,       transform.scale.x,         transform.scale.y,
                             transform.position.x, transform.position.y, transform.rotation_degrees};
    for (const double value : values)
        if (!std::isfinite(value)) return;
    // In double precision, where size times scale can't overflow.
    const double width = static_cast<double>(sprite.size.x) * transform.scale.x;
    const double height = static_cast<double>(sprite.size.y) * transform.scale.y;
    if (width == 0.0 || height == 0.0) return;
    call.texture = sprite.texture;
    call.oversized = true;
    oversized.push_back({sprite.place, sprite.texture, transform.position.x, transform.position.y, width, height,
                         transform.rotation_degrees});
}

void Sprites::draw() {
    if (renderer == nullptr) return;
    makeWaitingTextures();
    if (order_stale) rebuildOrder();
    if (!gatherCalls()) {
        // A z_order changed: new places by the z_orders just read, and the
        // calls gathered again into them.
        placeInDrawOrder();
        gatherCalls();
    }
    std::sort(oversized.begin(), oversized.end(),
              [](const OversizedSprite& a, const OversizedSprite& b) { return a.place < b.place; });
    size_t next_oversized = 0;
    for (const DrawCall& call : calls)
        if (call.texture != nullptr &&
            (call.oversized
                 ? drawOversizedSprite(renderer, oversized[next_oversized++])
                 : SDL_RenderCopyExF(renderer, call.texture, nullptr, &call.destination, call.angle, nullptr,
                                     call.flip)) != 0)
            PELKO_THROW(gui::SDLException_);
}

}  // namespace pelko::game
