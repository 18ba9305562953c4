/*
 * Keeps one sprite record per pool slot and turns the visible ones into SDL render calls each
 * pass. Setters edit a record and mark the draw order stale; the next pass then rebuilds a compact
 * list in slot order, gives each entry a place by z_order, gathers the calls into those places and
 * only then issues them. Texture pointers are borrowed from the cache, where each shown image is
 * held by name until its sprite lets go. Sprites set up without a renderer wait for their
 * textures, which are made before the order is built.
 */
#include "game/Sprites.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/SDLException.h"
#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko::game {

namespace {

// Slot 70 lives in word 70 / 64 = 1 at bit 70 % 64 = 6. The one has to be 64 bits wide, or shifts
// for the upper bits would be undefined.
constexpr uint64_t bitOf(uint32_t slot) { return uint64_t{1} << (slot % 64); }

// Alpha counts too: opaque white needs no tint, while half-transparent white does.
bool isWhite(SDL_Color color) { return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255; }

// Subtracting the extent instead of adding it to the origin keeps huge values from overflowing. In
// an image 64 wide, a source 16 wide fits at x 48, since 48 <= 64 - 16, but not at 49.
bool fits(SDL_Rect source, SDL_Point image) {
    return source.x >= 0 && source.y >= 0 && source.w > 0 && source.h > 0 && source.x <= image.x - source.w &&
           source.y <= image.y - source.h;
}

[[noreturn]] void throwSourceOutside(SDL_Rect source, SDL_Point image) {
    PELKO_THROW(UsefulException_,
                _pelko_format("the source rectangle (%i, %i, %i x %i) is not inside the image of %i x %i pixels", 6,
                              source.x, source.y, source.w, source.h, image.x, image.y));
}

[[noreturn]] void throwSourceEmpty(SDL_Rect source) {
    PELKO_THROW(UsefulException_,
                _pelko_format("the source rectangle (%i, %i, %i x %i) is empty or begins outside any image", 4,
                              source.x, source.y, source.w, source.h));
}

}  // namespace

// The arrays are sized from capacity, which therefore has to stay declared before them. The flags
// start at zero, so no slot holds a sprite. With capacity / 64 words, every slot has a bit only if
// the capacity is a multiple of 64.
Sprites::Sprites(GameObjectPool& pool, TextureCache& textures)
    : pool(pool),
      textures(textures),
      capacity(pool.getCapacity()),
      sprites(std::make_unique<Sprite[]>(capacity)),
      used_flags(std::make_unique<uint64_t[]>(capacity / 64)) {
    // A slot draws its sprite and its text.
    drawn.reserve(capacity * size_t{2});
    keys.reserve(capacity * size_t{2});
    calls.reserve(capacity * size_t{2});
    // One per slot is enough: text entries are listed as white, so only a slot's sprite can add a
    // texture here.
    tinted_textures.reserve(capacity);
    oversized.reserve(64);
}

// Images, sizes and sources survive the change; only texture pointers are dropped. The new
// textures are made by makeTextures, at the next makeWaitingTextures call that finds a renderer.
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
    // Gone with the renderer's textures, or about to be.
    tinted_textures.clear();
    if (texts != nullptr) texts->dropTextures();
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
    // Checked apart from has, which answers false for a slot beyond the pool and would let the
    // writes below run past the arrays.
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
    // Has to come before the record is overwritten: the image pointer in it is what tells
    // showImage which name to release in the cache.
    showImage(sprites[slot], nullptr);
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

// The setters' way to a writable record. It marks the order stale even if the new value equals the
// old one, so checks that may throw belong before this call when a failed setter is to change
// nothing.
Sprite& Sprites::changed(uint32_t slot) {
    requireSprite(slot);
    order_stale = true;
    return sprites[slot];
}

// Pairs each hold with one release: a sprite holds exactly the image it points to. Showing the
// same image again returns early and leaves the cache's holds as they are. The new image is held
// before the old one is released.
void Sprites::showImage(Sprite& sprite, const resources::Resource* image) {
    if (sprite.image == image) return;
    if (image != nullptr) textures.hold(image->name);
    if (sprite.image != nullptr) {
        // Its texture may leave the cache now. The draw order is built again
        // before the next pass, and every pass leaves the tinted textures
        // plain: nothing needs those pointers any more.
        tinted_textures.clear();
        order_stale = true;
        textures.release(sprite.image->name);
    }
    sprite.image = image;
}

// The source is checked before anything is written, so a throw leaves the sprite as it was.
// Without a size set by the game, a 16 x 16 source in a 64 x 64 image gives a size of 16 x 16, and
// no source gives 64 x 64.
void Sprites::takeTexture(Sprite& sprite, const resources::Texture& texture) {
    const SDL_Point image{texture.width, texture.height};
    if (sprite.source_set && !fits(sprite.source, image)) throwSourceOutside(sprite.source, image);
    sprite.texture = texture.texture.get();
    sprite.image_size = image;
    if (!sprite.size_set) {
        sprite.size = sprite.source_set
                          ? Vector2{static_cast<float>(sprite.source.w), static_cast<float>(sprite.source.h)}
                          : Vector2{static_cast<float>(texture.width), static_cast<float>(texture.height)};
    }
}

// With a renderer, the steps that can refuse the image, finding it, making its texture and
// checking the source, run before the sprite shows it. Without one, only the name is checked here,
// and the source check waits for takeTexture.
void Sprites::setTexture(uint32_t slot, const std::string& name) {
    requireSprite(slot);
    const resources::Resource& image = resources::findAsset(name);
    if (renderer == nullptr) {
        Sprite& sprite = changed(slot);
        showImage(sprite, &image);
        sprite.texture = nullptr;
        if (!sprite.size_set) sprite.size = {};
        textures_waiting = true;
        return;
    }
    const resources::Texture& texture = textures.getOrCreate(name, renderer);
    Sprite& sprite = changed(slot);
    takeTexture(sprite, texture);
    showImage(sprite, &image);
}

// The source rectangle and a size set by the game stay, and apply again to the next image.
void Sprites::clearTexture(uint32_t slot) {
    Sprite& sprite = changed(slot);
    showImage(sprite, nullptr);
    sprite.texture = nullptr;
    sprite.image_size = {};
    if (!sprite.size_set) sprite.size = {};
}

void Sprites::setSize(uint32_t slot, Vector2 size) {
    Sprite& sprite = changed(slot);
    sprite.size = size;
    // From here on takeTexture and setSource leave the size alone. Only a fresh record, from add
    // or remove, clears the flag again.
    sprite.size_set = true;
}

void Sprites::setVisible(uint32_t slot, bool visible) { changed(slot).visible = visible; }

void Sprites::setScreenSpace(uint32_t slot, bool screen_space) { changed(slot).screen_space = screen_space; }

void Sprites::setColor(uint32_t slot, SDL_Color color) { changed(slot).color = color; }

void Sprites::setSource(uint32_t slot, SDL_Rect source) {
    requireSprite(slot);
    const Sprite& current = sprites[slot];
    // Both checks come before changed, so a refused rectangle leaves the sprite and the draw order
    // untouched. The second one still demands a positive size, an origin at 0 or more, and a right
    // and bottom edge that fit into 32 bits.
    if (current.texture != nullptr && !fits(source, current.image_size))
        throwSourceOutside(source, current.image_size);
    // Without a texture yet only the rectangle itself can be checked.
    if (current.texture == nullptr && !fits(source, {INT32_MAX, INT32_MAX})) throwSourceEmpty(source);
    Sprite& sprite = changed(slot);
    sprite.source = source;
    sprite.source_set = true;
    if (!sprite.size_set && sprite.texture != nullptr)
        sprite.size = {static_cast<float>(source.w), static_cast<float>(source.h)};
}

// A failure leaves the loop at once, past the line that clears textures_waiting. The next call
// therefore goes on with the sprites still waiting, and the failed one is skipped because it has
// no image any more.
void Sprites::makeTextures() {
    forEachSlot([this](uint32_t slot) {
        Sprite& sprite = sprites[slot];
        if (sprite.image == nullptr || sprite.texture != nullptr) return;
        try {
            takeTexture(sprite, textures.getOrCreate(sprite.image->name, renderer));
        } catch (...) {
            // Reported once: the sprite shows nothing rather than failing
            // every frame from now on.
            showImage(sprite, nullptr);
            // A source that didn't fit this image would otherwise make takeTexture refuse later
            // images too.
            sprite.source_set = false;
            throw;
        }
        order_stale = true;
    });
    textures_waiting = false;
}

// Adds up to two entries for a slot. Their place is 0 until placeInDrawOrder sets it. The source
// pointer leads into the sprites array, which is never reallocated, so it stays valid while the
// list is in use.
void Sprites::addDrawn(uint32_t slot) {
    const int32_t z_order = pool.get(slot).transform.z_order;
    if (has(slot)) {
        const Sprite& sprite = sprites[slot];
        if (sprite.visible && sprite.texture != nullptr)
            drawn.push_back({slot, 0, sprite.texture, sprite.size, z_order, {0.5f, 0.5f},
                             sprite.source_set ? &sprite.source : nullptr, sprite.color, false, false,
                             sprite.screen_space});
    }
    // After the sprite of its slot: above it at equal z_order.
    if (texts != nullptr && texts->has(slot)) {
        const Text& text = texts->get(slot);
        if (text.texture)
            drawn.push_back({slot, 0, text.texture.get(), text.size, z_order, {text.anchor(), 0.5f}, nullptr,
                             SDL_Color{255, 255, 255, 255}, false, true, text.screen_space});
    }
}

void Sprites::untintTextures() {
    for (SDL_Texture* texture : tinted_textures) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

// Works in a fixed order: list the entries by slot, find the textures that are tinted, size the
// calls to match, then hand out places. The z_orders copied into the entries are the ones
// gatherCalls compares with later.
void Sprites::rebuildOrder() {
    // A texture tinted until now may be drawn plain from now on.
    untintTextures();
    tinted_textures.clear();
    drawn.clear();
    if (texts == nullptr) {
        forEachSlot([this](uint32_t slot) { addDrawn(slot); });
    } else {
        // Joining both bitmaps visits a slot once even if it has a sprite and a text, and keeps
        // the slots ascending, which retextureInPlace needs for its binary search. Each step takes
        // the lowest set bit and then clears it: bits 0b1010 in word 1 give slots 65 and 67.
        for (uint32_t word = 0; word < capacity / 64; ++word)
            for (uint64_t bits = used_flags[word] | texts->usedWord(word); bits != 0; bits &= bits - 1)
                addDrawn(word * 64 + static_cast<uint32_t>(std::countr_zero(bits)));
    }
    for (const Drawn& sprite : drawn)
        if (!isWhite(sprite.color)) tinted_textures.push_back(sprite.texture);
    if (!tinted_textures.empty()) {
        // Sorted so that duplicates fall together for unique and binary_search can work. The flag
        // goes to every entry that shares a tinted texture: with one red and one white sprite on
        // the same texture, the white one must set its colour too, or it would come out red.
        std::sort(tinted_textures.begin(), tinted_textures.end());
        tinted_textures.erase(std::unique(tinted_textures.begin(), tinted_textures.end()), tinted_textures.end());
        for (Drawn& sprite : drawn)
            sprite.tinted = std::binary_search(tinted_textures.begin(), tinted_textures.end(), sprite.texture);
        // An image without an alpha channel blends only when told to; one
        // with it blends already.
        for (SDL_Texture* texture : tinted_textures) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Places run from 0 to drawn.size() - 1, so the calls need exactly that many elements before
    // any are gathered.
    calls.resize(drawn.size());
    order_stale = false;
    placeInDrawOrder();
}

// Spares a full rebuild when a text was only rendered anew. On false some entries may have been
// updated already, which does no harm because draw then rebuilds the whole list.
bool Sprites::retextureInPlace(const std::vector<uint32_t>& slots) {
    for (const uint32_t slot : slots) {
        // `drawn` follows the slots, a slot's sprite before its text.
        auto entry = std::lower_bound(drawn.begin(), drawn.end(), slot,
                                      [](const Drawn& drawn_one, uint32_t wanted) { return drawn_one.slot < wanted; });
        while (entry != drawn.end() && entry->slot == slot && !entry->text) ++entry;
        if (entry == drawn.end() || entry->slot != slot) return false;
        const Text& text = texts->get(slot);
        entry->texture = text.texture.get();
        entry->size = text.size;
        entry->anchor = {text.anchor(), 0.5f};
    }
    return true;
}

// Entries with z_orders 5, -1 and 5 get places 1, 0 and 2. The index in the low half makes every
// key unique, so equal z_orders keep slot order though std::sort isn't stable. Keys already in
// order skip the sort.
void Sprites::placeInDrawOrder() {
    keys.clear();
    for (uint32_t index = 0; index < drawn.size(); ++index) keys.push_back(keyOf(drawn[index].z_order, index));
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    for (uint32_t place = 0; place < keys.size(); ++place) drawn[indexOf(keys[place])].place = place;
}

// Walks the entries in slot order but writes each call at its place. Places are a permutation of
// the indices, so every call is written anew and nothing remains from the last pass. When a
// z_order has changed, the entry takes the new value, but the calls still stand in their old
// places; the caller must place and gather again before drawing.
template <bool viewed>
bool Sprites::gatherCallsThrough() {
    bool placed = true;
    // A second gathering in the same pass would otherwise list each oversized sprite twice.
    oversized.clear();
    for (Drawn& sprite : drawn) {
        const Transform& transform = pool.get(sprite.slot).transform;
        if (transform.z_order != sprite.z_order) {
            sprite.z_order = transform.z_order;
            placed = false;
        }
        DrawCall& call = calls[sprite.place];

        Vector2 position = transform.position;
        Vector2 scale = transform.scale;
        double rotation_degrees = transform.rotation_degrees;
        if constexpr (viewed) {
            const ViewMapping& mapping = sprite.screen_space ? view.screen : view.world;
            position = mapping.apply(position);
            scale = {scale.x * mapping.scale, scale.y * mapping.scale};
            rotation_degrees += mapping.rotation_degrees;
        }
        float width = sprite.size.x * scale.x;
        float height = sprite.size.y * scale.y;
        // One test for the rare ones, with no branch of its own for each:
        // a NaN, an infinity, a sprite that reaches far beyond the window
        // and one of no size.
        const float reach = std::abs(width) + std::abs(height) + std::abs(position.x) + std::abs(position.y);
        // The negated comparison is true for NaN as well, where a plain "greater than" would be
        // false. Rotation isn't part of the reach and gets its own test. Single bars evaluate all
        // four conditions without short-circuit branches.
        if (!(reach <= static_cast<float>(oversized_sprite_reach)) | !std::isfinite(rotation_degrees) |
            (width == 0.0f) | (height == 0.0f)) {
            gatherUnusual(sprite, position, scale, rotation_degrees, call);
            continue;
        }
        // The anchor stands on the position; a mirrored image reaches the
        // other way from it.
        float anchor_x = width * sprite.anchor.x;
        float anchor_y = height * sprite.anchor.y;
        int flip = SDL_FLIP_NONE;
        // With width -40 and a centred anchor, anchor_x goes from -20 to 20 and the image stays
        // centred. With an anchor of 0 it goes from 0 to 40, so the image reaches left from the
        // position.
        if (width < 0.0f) {
            width = -width;
            anchor_x += width;
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (height < 0.0f) {
            height = -height;
            anchor_y += height;
            flip |= SDL_FLIP_VERTICAL;
        }
        // Field by field: a whole DrawCall built first and copied in makes
        // the compiler assemble it on the stack and read it back in wider
        // pieces than it wrote, which stalls every sprite on store forwarding.
        call.texture = sprite.texture;
        // The corner plus the anchor gives the position again, and the centre of the turn below is
        // that same anchor, so the image turns about its position: at x 100 with an anchor of 20
        // the corner is at 80 and the centre at 80 + 20.
        call.destination = {position.x - anchor_x, position.y - anchor_y, width, height};
        // SDL turns clockwise on screen, the engine counter-clockwise.
        call.angle = -rotation_degrees;
        call.center = {anchor_x, anchor_y};
        call.source = sprite.source;
        call.flip = static_cast<SDL_RendererFlip>(flip);
        call.color = sprite.color;
        call.special = sprite.tinted ? tinted_call : 0;
    }
    return placed;
}

void Sprites::gatherUnusual(const Drawn& sprite, Vector2 position, Vector2 scale, double rotation_degrees,
                            DrawCall& call) {
    // Set first so that each early return leaves a call that makeCalls skips without reading its
    // other fields, which may be left over from an earlier pass.
    call.special = nothing_to_draw;
    const double values[] = {sprite.size.x, sprite.size.y, scale.x, scale.y, position.x, position.y, rotation_degrees};
    for (const double value : values)
        if (!std::isfinite(value)) return;
    // What the usual calls draw nothing for.
    if (sprite.size.x * scale.x == 0.0f || sprite.size.y * scale.y == 0.0f) return;
    // In double precision, where size times scale can't overflow.
    const double width = static_cast<double>(sprite.size.x) * scale.x;
    const double height = static_cast<double>(sprite.size.y) * scale.y;
    call.texture = sprite.texture;
    // Replaces the skip mark. The tint isn't flagged here, since the colour travels in the
    // oversized record instead.
    call.special = oversized_call;
    OversizedSprite& drawn_oversized = oversized.emplace_back(
        OversizedSprite{sprite.place, sprite.texture, position.x, position.y, width, height, rotation_degrees});
    drawn_oversized.anchor_x = sprite.anchor.x;
    drawn_oversized.anchor_y = sprite.anchor.y;
    if (sprite.source != nullptr) {
        int image_width = 0, image_height = 0;
        SDL_QueryTexture(sprite.texture, nullptr, nullptr, &image_width, &image_height);
        // Pixel edges become shares of the texture: in an image 64 wide, a source at x 16 with
        // width 32 runs from 0.25 to 0.75.
        const float across = static_cast<float>(image_width), down = static_cast<float>(image_height);
        drawn_oversized.source_left = static_cast<float>(sprite.source->x) / across;
        drawn_oversized.source_top = static_cast<float>(sprite.source->y) / down;
        drawn_oversized.source_right = static_cast<float>(sprite.source->x + sprite.source->w) / across;
        drawn_oversized.source_bottom = static_cast<float>(sprite.source->y + sprite.source->h) / down;
    }
    drawn_oversized.color = sprite.color;
}

// Textures and texts come first because both can make the order stale. A rebuild is followed by
// gathering, and a changed z_order costs one more round: it was stored during the first, so the
// second finds it unchanged. No sprite is drawn until all calls are final.
void Sprites::draw() {
    if (renderer == nullptr) return;
    makeWaitingTextures();
    if (texts != nullptr && texts->render(renderer)) order_stale = true;
    if (!order_stale && texts != nullptr && !texts->replaced().empty() && !retextureInPlace(texts->replaced()))
        order_stale = true;
    if (order_stale) rebuildOrder();
    if (!gatherCalls()) {
        // A z_order changed: new places by the z_orders just read, and the
        // calls gathered again into them.
        placeInDrawOrder();
        gatherCalls();
    }
    // They were gathered in slot order, but makeCalls takes them one after another in draw order.
    // If slot 2 has place 7 and slot 5 has place 1, slot 5's record must come first.
    std::sort(oversized.begin(), oversized.end(),
              [](const OversizedSprite& a, const OversizedSprite& b) { return a.place < b.place; });
    if (!view.letterboxed) {
        makeCalls();
        return;
    }
    beginLetterbox();
    try {
        makeCalls();
    } catch (...) {
        endLetterbox();
        throw;
    }
    endLetterbox();
}

// Fills the bars first and sets the clip last, as the clip would cut the bars off. The renderer's
// draw colour is put back after the fills.
void Sprites::beginLetterbox() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) PELKO_THROW(gui::SDLException_);
    float scale_x = 1.0f, scale_y = 1.0f;
    SDL_RenderGetScale(renderer, &scale_x, &scale_y);
    // The output size is in pixels while drawing is measured in scaled units: 1600 pixels at scale
    // 2 are 800 units.
    width = static_cast<int>(width / scale_x);
    height = static_cast<int>(height / scale_y);
    // For an output of 1920 x 1080 at scale 1 and an area at (240, 0) of 1440 x 1080, the upper
    // and lower bars have height 0 and are skipped; the side bars are 240 wide, at x 0 and x 1680.
    const SDL_Rect& area = view.area;
    // The bars above and below, or left and right, of the game's area.
    const SDL_Rect bars[] = {{0, 0, width, area.y},
                             {0, area.y + area.h, width, height - area.y - area.h},
                             {0, area.y, area.x, area.h},
                             {area.x + area.w, area.y, width - area.x - area.w, area.h}};
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_RenderSetClipRect(renderer, &area);
}

void Sprites::endLetterbox() { SDL_RenderSetClipRect(renderer, nullptr); }

// Relies on calls and oversized being in the same order: each call marked oversized_call takes the
// next record. Colours aren't reset between calls, because every plain call on a tinted texture
// sets its own. The first call that fails ends the pass, after the textures are made white again.
void Sprites::makeCalls() {
    size_t next_oversized = 0;
    for (const DrawCall& call : calls) {
        if (call.special != 0) {
            if (call.special & nothing_to_draw) continue;
            if (call.special & tinted_call) {
                SDL_SetTextureColorMod(call.texture, call.color.r, call.color.g, call.color.b);
                SDL_SetTextureAlphaMod(call.texture, call.color.a);
            }
        }
        const int result = call.special & oversized_call
                               ? drawOversizedSprite(renderer, oversized[next_oversized++])
                               : SDL_RenderCopyExF(renderer, call.texture, call.source, &call.destination,
                                                   call.angle, &call.center, call.flip);
        if (result != 0) {
            untintTextures();
            PELKO_THROW(gui::SDLException_);
        }
    }
    untintTextures();
}

}  // namespace pelko::game
