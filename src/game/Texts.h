#pragma once

// The game objects' texts: strings rendered through SDL_ttf into a texture
// of their own, again only when what they show changes, and drawn by the
// sprite pass in the sprites' draw order.

#include <SDL.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Transform.h"
#include "resources/FontFaces.h"

namespace pelko::game {

enum class TextAlignment : int32_t { left = 0, center = 1, right = 2 };

struct Text {
    std::string text;  // UTF-8; lines break at '\n'
    std::string font = resources::FontFaces::default_font;
    int32_t font_size = 24;  // pixels
    SDL_Color color{255, 255, 255, 255};
    TextAlignment alignment = TextAlignment::left;
    // Placed in the game's screen pixels, whatever the camera shows.
    bool screen_space = false;

    // What was rendered: null for empty text, or while it waits for a
    // renderer or a change.
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> texture{nullptr, SDL_DestroyTexture};
    Vector2 size{};  // the texture's, in pixels at scale 1
    bool stale = true;

    // Where the position stands across the text, as a share of its width:
    // its left end, its middle or its right end. It stands halfway down.
    float anchor() const {
        return alignment == TextAlignment::left ? 0.0f : alignment == TextAlignment::center ? 0.5f : 1.0f;
    }
};

// One text place per pool slot; a slot holds a text from add to remove.
class Texts {
public:
    // Font sizes go from 1 to this many pixels. SDL_ttf keeps up to 256
    // glyphs of each size it has drawn, about size x size bytes each, and
    // a text's image is at most the renderer's texture limit high (16384
    // pixels under Mesa), which about 12 lines of 1000 pixels fill.
    static constexpr int32_t max_font_size = 1000;

    Texts(uint32_t capacity, resources::FontFaces& fonts);

    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

    // Gives the slot a text: empty, in the default font. Throws if it has one.
    void add(uint32_t slot);
    void remove(uint32_t slot);
    bool has(uint32_t slot) const {
        return slot < capacity && (used_flags[slot / 64] & (uint64_t{1} << (slot % 64))) != 0;
    }
    // Throws if the slot has no text.
    const Text& get(uint32_t slot) const;

    // Throws for a text holding a NUL, which would end it early.
    void setText(uint32_t slot, std::string text);
    // Opens the font at once, so that an unknown or broken font throws
    // here; a size outside 1 to max_font_size throws too.
    void setFont(uint32_t slot, const std::string& font, int32_t font_size);
    void setColor(uint32_t slot, SDL_Color color);
    void setAlignment(uint32_t slot, TextAlignment alignment);
    void setScreenSpace(uint32_t slot, bool screen_space);

    // Renders every text that changed since it was last rendered. True when
    // any text's texture came or went since the last call (or a text came
    // or went), so that the draw order is built again; the slots whose text
    // only got a new texture in place of the one it had are in replaced()
    // until the next call. A text that fails to render is left without a
    // texture and its failure raised, once. A text whose image would pass
    // the renderer's texture limit fails without being rendered.
    bool render(SDL_Renderer* renderer);
    const std::vector<uint32_t>& replaced() const { return replaced_textures; }
    // The textures go (with the renderer); each text renders again on the
    // next one.
    void dropTextures();
    // Every text in the font `name` renders again, in the font as it is now.
    void fontChanged(const std::string& name);

    // The bits of the slots 64 * word to 64 * word + 63 that hold a text.
    uint64_t usedWord(uint32_t word) const { return used_flags[word]; }

private:
    Text& changed(uint32_t slot);
    void renderOne(uint32_t slot, SDL_Renderer* renderer, SDL_Point limit);

    uint32_t capacity;
    resources::FontFaces& fonts;
    std::vector<std::unique_ptr<Text>> texts;
    std::unique_ptr<uint64_t[]> used_flags;
    bool any_stale = false;
    bool layout_changed = false;
    std::vector<uint32_t> replaced_textures;
};

}  // namespace pelko::game
