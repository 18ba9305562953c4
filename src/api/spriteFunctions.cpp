// Pelko.Native's sprites: a game object's image, size, visibility, tint and
// source rectangle.
#include <cmath>

#include "api/NativeFunctions.h"
#include "common/describeFailure.h"
#include "game/Sprites.h"
#include "mono/toUtf8.h"

namespace pelko::api {

namespace {

// The sprites when slot `index` holds the live object `id` with a sprite,
// else null.
game::Sprites* spritesOf(uint32_t index, uint64_t id) {
    // The `||` stops at the first failure, so target() is dereferenced only once liveObject has
    // found the object.
    if (liveObject(index, id) == nullptr || !target()->sprites.has(index)) return nullptr;
    return &target()->sprites;
}

// False with `failure` untouched means the slot no longer holds the live object `id`; false with a
// message means Sprites::add threw. Everything is caught here because a C++ exception must not
// unwind into Mono's managed frames.
MonoBoolean addSprite(uint32_t index, uint64_t id, MonoString** failure) {
    if (liveObject(index, id) == nullptr) return false;
    try {
        target()->sprites.add(index);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

// True says only that there is a sprite: without an image `name` is left as the caller set it, so
// it has to start out null for "no texture" to be told apart.
MonoBoolean getSpriteTexture(uint32_t index, uint64_t id, MonoString** name) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    if (const resources::Resource* image = sprites->get(index).image) storeString(name, image->name);
    return true;
}

// A null `name` takes the texture away instead of naming one. Whatever setTexture or the
// conversion throws comes back as text in `failure`, while a sprite that is gone gives false with
// no message.
MonoBoolean setSpriteTexture(uint32_t index, uint64_t id, MonoString* name, MonoString** failure) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    try {
        if (name == nullptr) {
            sprites->clearTexture(index);
        } else {
            sprites->setTexture(index, Mono::toUtf8(name));
        }
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

MonoBoolean getSpriteSize(uint32_t index, uint64_t id, game::Vector2* size) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    *size = sprites->get(index).size;
    return true;
}

MonoBoolean setSpriteSize(uint32_t index, uint64_t id, float x, float y) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    sprites->setSize(index, {x, y});
    return true;
}

// `visible` is written only when the result is true, as with the other getters here; a caller must
// look at the result before the value.
MonoBoolean getSpriteVisible(uint32_t index, uint64_t id, MonoBoolean* visible) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    *visible = sprites->get(index).visible;
    return true;
}

MonoBoolean setSpriteVisible(uint32_t index, uint64_t id, MonoBoolean visible) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    // MonoBoolean is a byte, so any value but 0 counts as true.
    sprites->setVisible(index, visible != 0);
    return true;
}

// The colour crosses as one 32-bit value in packColor's layout, the counterpart of the unpackColor
// that setSpriteColor uses; the two must stay in step.
MonoBoolean getSpriteColor(uint32_t index, uint64_t id, uint32_t* rgba) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    *rgba = packColor(sprites->get(index).color);
    return true;
}

MonoBoolean setSpriteColor(uint32_t index, uint64_t id, uint32_t rgba) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    sprites->setColor(index, unpackColor(rgba));
    return true;
}

// The source set, or the whole image: x, y, width and height, laid out as
// Pelko.Rect.
MonoBoolean getSpriteSource(uint32_t index, uint64_t id, float* source) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    const game::Sprite& sprite = sprites->get(index);
    // The sprite's own rectangle counts only while source_set is true. Otherwise a 64 x 32 image
    // gives 0, 0, 64, 32, and a sprite without a texture gives four zeros.
    const SDL_Rect rect = sprite.source_set ? sprite.source : SDL_Rect{0, 0, sprite.image_size.x, sprite.image_size.y};
    // `source` must have room for four floats, written in this fixed order.
    source[0] = static_cast<float>(rect.x);
    source[1] = static_cast<float>(rect.y);
    source[2] = static_cast<float>(rect.w);
    source[3] = static_cast<float>(rect.h);
    return true;
}

// The image's own size, 0 x 0 while there is no texture (none set, or the
// window not open yet).
MonoBoolean getSpriteImageSize(uint32_t index, uint64_t id, int32_t* width, int32_t* height) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    *width = sprites->get(index).image_size.x;
    *height = sprites->get(index).image_size.y;
    return true;
}

MonoBoolean setSpriteSource(uint32_t index, uint64_t id, float x, float y, float width, float height,
                            MonoString** failure) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    // Image pixels are whole: the rectangle goes to the nearest ones. What
    // no int holds is outside any image.
    const auto pixel = [](float value) {
        // lround takes halves away from zero: 10.4 gives 10, 2.5 gives 3 and -2.5 gives -3. The
        // 1e9 bound lies well inside int's range of about 2.1e9, so the cast can't overflow; NaN,
        // the infinities and anything from 1e9 up in size become INT32_MIN instead.
        return std::isfinite(value) && std::fabs(value) < 1e9f ? static_cast<int>(std::lround(value)) : INT32_MIN;
    };
    try {
        // Each of the four is rounded by itself, not the right and bottom edges: x 0.5 with width
        // 1.5 becomes x 1 with width 2, so the right edge lands on 3 rather than 2.
        sprites->setSource(index, {pixel(x), pixel(y), pixel(width), pixel(height)});
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

}  // namespace

// Each string must match the managed declaration it is bound to, as Mono finds internal calls by
// name. All go through add, whose guard refuses threads other than the engine's, which is why the
// functions above take no lock.
void registerSpriteFunctions() {
    add<addSprite>("Pelko.Native::AddSprite");
    add<getSpriteTexture>("Pelko.Native::GetSpriteTexture");
    add<setSpriteTexture>("Pelko.Native::SetSpriteTexture");
    add<getSpriteSize>("Pelko.Native::GetSpriteSize");
    add<setSpriteSize>("Pelko.Native::SetSpriteSize");
    add<getSpriteVisible>("Pelko.Native::GetSpriteVisible");
    add<setSpriteVisible>("Pelko.Native::SetSpriteVisible");
    add<getSpriteColor>("Pelko.Native::GetSpriteColor");
    add<setSpriteColor>("Pelko.Native::SetSpriteColor");
    add<getSpriteSource>("Pelko.Native::GetSpriteSource");
    add<setSpriteSource>("Pelko.Native::SetSpriteSource");
    add<getSpriteImageSize>("Pelko.Native::GetSpriteImageSize");
}

}  // namespace pelko::api
