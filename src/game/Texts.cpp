/*
 * Holds one heap-allocated text for each occupied pool slot and renders the changed ones into
 * textures. The setters compare first and return early when nothing differs; otherwise changed()
 * marks the text and the whole pool stale. render() then walks the occupancy bits and renders just
 * the stale texts. It reports in two ways: a texture that appeared or vanished goes through
 * layout_changed into its return value, while one swapped for another goes into replaced_textures,
 * so the caller can keep its draw order.
 */
#include "game/Texts.h"

#include <SDL_ttf.h>

#include <utility>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "game/textSurface.h"
#include "resources/textures.h"

namespace pelko::game {

// One bit per slot, rounded up to whole words: 65 slots take (65 + 63) / 64 = 2 words. make_unique
// zeroes them, so every slot starts without a text.
Texts::Texts(uint32_t capacity, resources::FontFaces& fonts)
    : capacity(capacity),
      fonts(fonts),
      texts(capacity),
      used_flags(std::make_unique<uint64_t[]>((capacity + 63) / 64)) {}

void Texts::add(uint32_t slot) {
    if (slot >= capacity)
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't give slot %u a text: the pool has %u slots", 2, slot, capacity));
    if (has(slot)) PELKO_THROW(UsefulException_, _pelko_format("game object in slot %u has a text already", 1, slot));
    texts[slot] = std::make_unique<Text>();
    // Slot 70 is bit 6 of word 1. Set after the allocation, so that one that throws leaves the
    // slot free.
    used_flags[slot / 64] |= uint64_t{1} << (slot % 64);
    layout_changed = true;
}

void Texts::remove(uint32_t slot) {
    // has() is also false beyond the capacity, so removing a text that isn't there does nothing,
    // whatever the slot.
    if (!has(slot)) return;
    texts[slot].reset();
    used_flags[slot / 64] &= ~(uint64_t{1} << (slot % 64));
    layout_changed = true;
}

const Text& Texts::get(uint32_t slot) const {
    if (!has(slot)) PELKO_THROW(UsefulException_, _pelko_format("game object in slot %u has no text", 1, slot));
    return *texts[slot];
}

Text& Texts::changed(uint32_t slot) {
    get(slot);
    // The call above is made for its throw; get() returns a const text, so the writable one is
    // taken from the pool.
    Text& text = *texts[slot];
    text.stale = true;
    // Lets render() skip the walk over the slots when no text needs it.
    any_stale = true;
    return text;
}

void Texts::setText(uint32_t slot, std::string text) {
    if (get(slot).text == text) return;
    if (text.find('\0') != std::string::npos)
        PELKO_THROW(UsefulException_, "a text can't hold a NUL character: SDL_ttf would end it there");
    // Reached only after the checks, so a refused text leaves the old one in place and not stale.
    changed(slot).text = std::move(text);
}

void Texts::setFont(uint32_t slot, const std::string& font, int32_t font_size) {
    const Text& current = get(slot);
    if (current.font == font && current.font_size == font_size) return;
    if (font_size < 1 || font_size > max_font_size)
        PELKO_THROW(UsefulException_, _pelko_format("a font size of %i pixels: it goes from 1 to %i", 2, font_size,
                                                    max_font_size));
    // Called before changed(): if the font can't be had, the text keeps its old font and size.
    fonts.get(font, font_size);
    Text& text = changed(slot);
    text.font = font;
    text.font_size = font_size;
}

void Texts::setColor(uint32_t slot, SDL_Color color) {
    const SDL_Color current = get(slot).color;
    if (current.r == color.r && current.g == color.g && current.b == color.b && current.a == color.a) return;
    changed(slot).color = color;
}

void Texts::setAlignment(uint32_t slot, TextAlignment alignment) {
    if (get(slot).alignment == alignment) return;
    // The lines of a text are aligned among themselves when it is rendered.
    changed(slot).alignment = alignment;
}

void Texts::setScreenSpace(uint32_t slot, bool screen_space) {
    get(slot);
    // Taken from the pool rather than through changed(), which would have the image rendered
    // again.
    Text& text = *texts[slot];
    if (text.screen_space == screen_space) return;
    text.screen_space = screen_space;
    // Only where the pass places it changes.
    layout_changed = true;
}

void Texts::renderOne(uint32_t slot, SDL_Renderer* renderer, SDL_Point limit) {
    Text& text = *texts[slot];
    text.stale = false;
    // Noted before the texture is replaced or dropped, since it decides whether the draw order is
    // affected.
    const bool had_texture = text.texture != nullptr;
    // Whatever happens next, the old image is gone.
    const auto dropTexture = [&] {
        text.texture.reset();
        text.size = {};
        if (had_texture) layout_changed = true;
    };
    SurfacePtr surface{nullptr, SDL_FreeSurface};
    try {
        if (!text.text.empty())
            surface = renderTextSurface(fonts.get(text.font, text.font_size), text.text, text.color, text.anchor(),
                                        limit);
    } catch (...) {
        dropTexture();
        throw;
    }
    // A null surface is no failure here: the text is empty or nothing but line breaks.
    if (surface == nullptr) return dropTexture();
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> texture{SDL_CreateTextureFromSurface(renderer, surface.get()),
                                                                 SDL_DestroyTexture};
    if (texture == nullptr) {
        dropTexture();
        PELKO_THROW(UsefulException_,
                    _pelko_format("SDLException: can't make the text's texture: %s", 1, SDL_GetError()));
    }
    // The old texture is destroyed only now, once the new one exists.
    text.texture = std::move(texture);
    text.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    // Only the image changed: the draw order keeps its place for it.
    if (had_texture)
        replaced_textures.push_back(slot);
    else
        layout_changed = true;
}

bool Texts::render(SDL_Renderer* renderer) {
    // Done even when nothing is stale, so replaced() speaks of the latest call alone. Without a
    // renderer the stale marks stay for a later call.
    replaced_textures.clear();
    if (any_stale && renderer != nullptr) {
        // Cleared first: a text that throws is not rendered again until it
        // changes.
        any_stale = false;
        const SDL_Point limit = resources::textureSizeLimit(renderer);
        for (uint32_t word = 0; word < (capacity + 63) / 64; ++word)
            for (uint64_t bits = used_flags[word]; bits != 0; bits &= bits - 1) {
                // The loop takes the lowest set bit and then clears it with bits - 1: in word 1,
                // bits 1010000 give slot 68, then slot 70.
                const uint32_t slot = word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
                if (!texts[slot]->stale) continue;
                try {
                    renderOne(slot, renderer, limit);
                } catch (...) {
                    // The rest wait for the next pass. The sprite pass never
                    // hears of the textures replaced so far: it builds its
                    // order again.
                    any_stale = true;
                    if (!replaced_textures.empty()) layout_changed = true;
                    throw;
                }
            }
    }
    // Reports a change once. When a text throws, this isn't reached and the flag stays set for the
    // next call that returns.
    return std::exchange(layout_changed, false);
}

// Matches by name alone, so texts of every size in that font are marked; their old textures stay
// until render() replaces them.
void Texts::fontChanged(const std::string& name) {
    for (uint32_t word = 0; word < (capacity + 63) / 64; ++word)
        for (uint64_t bits = used_flags[word]; bits != 0; bits &= bits - 1) {
            const uint32_t slot = word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
            if (texts[slot]->font == name) changed(slot);
        }
}

// The textures must be let go while their renderer exists, because SDL frees a renderer's textures
// along with it.
void Texts::dropTextures() {
    for (uint32_t word = 0; word < (capacity + 63) / 64; ++word)
        for (uint64_t bits = used_flags[word]; bits != 0; bits &= bits - 1) {
            Text& text = *texts[word * 64 + static_cast<uint32_t>(std::countr_zero(bits))];
            text.texture.reset();
            text.size = {};
            text.stale = true;
            any_stale = true;
        }
    layout_changed = true;
}

}  // namespace pelko::game
