#pragma once

// The game objects' sprites and the pass that draws them, once per updated
// frame, at their game objects' transforms.

#include <SDL.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/GameObjectPool.h"
#include "game/OversizedSprite.h"
#include "game/Texts.h"
#include "game/Transform.h"
#include "game/View.h"
#include "resources/CacheStorage.h"
#include "resources/resources.h"
#include "resources/textures.h"

namespace pelko::game {

// What a game object looks like on screen. Its place, scale, turn and draw
// order are the game object's Transform.
struct Sprite {
    // The image asset asked for; null for none.
    const resources::Resource* image = nullptr;
    // That image's texture on the current renderer, kept alive by the texture
    // cache; null while there is no renderer to make it on.
    SDL_Texture* texture = nullptr;
    // Pixels at scale 1: the texture's size until the game sets one.
    Vector2 size{};
    bool size_set = false;
    bool visible = true;
    // Multiplies the image's colour and alpha; white draws it as it is.
    SDL_Color color{255, 255, 255, 255};
    // The part of the image drawn, in its pixels; the whole image until the
    // game sets one.
    SDL_Rect source{};
    bool source_set = false;
    // The texture's size in pixels, 0 x 0 without one.
    SDL_Point image_size{};
    // Placed in the game's screen pixels, whatever the camera shows: a HUD.
    bool screen_space = false;
};

// One sprite place per pool slot, taken once at construction like the
// pool's own. A slot holds a sprite from add to remove; the sprites draw in
// ascending z_order, and for equal z_order in ascending slot: of two at the
// same z_order, the one in the higher slot lies on top.
class Sprites {
public:
    using TextureCache = resources::CacheStorage<resources::Texture>;
    // The textures no sprite shows that the cache keeps for a later use:
    // at most 1024 of them and 64 MiB of their pixels, the least recently
    // used leaving first.
    static constexpr resources::IdleLimit idle_textures{1024, uint64_t{64} << 20};

    // Sprites for the slots of `pool`, with textures from `textures`; both
    // must outlive this.
    Sprites(GameObjectPool& pool, TextureCache& textures);

    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;

    // The renderer textures are made on and sprites drawn with. Null while
    // there is none (before the window opens, after it closed): the textures
    // made so far are forgotten then, for the cache to release them, and are
    // made again on the next renderer.
    void useRenderer(SDL_Renderer* renderer);

    // Gives the slot a sprite: no image, visible. Throws if it has one.
    void add(uint32_t slot);
    // Takes the slot's sprite away; a slot without one is left as it is.
    void remove(uint32_t slot);
    bool has(uint32_t slot) const;
    // Throws if the slot has no sprite.
    const Sprite& get(uint32_t slot) const;

    // Shows the image asset `name`. The name is checked at once (refused,
    // or "can't find resource '...'"); the texture is made at once when there is a
    // renderer (an image that won't decode throws here, "IMGException: ..."),
    // and otherwise in the first draw pass with one. A call that throws
    // changes nothing.
    void setTexture(uint32_t slot, const std::string& name);
    void clearTexture(uint32_t slot);
    // The sprites showing the image asset `name` let go of its texture and
    // wait for a new one, made in the next frame: the asset has changed and
    // its cached texture is about to go.
    void forgetTexture(const std::string& name);
    void setSize(uint32_t slot, Vector2 size);
    void setVisible(uint32_t slot, bool visible);
    void setColor(uint32_t slot, SDL_Color color);
    // Draws only `source` of the image, which must lie inside it; the size,
    // until one is set, becomes the source's. Checked at once against the
    // image when its texture is there (throwing and changing nothing),
    // otherwise when the texture is made. setTexture keeps the source and
    // refuses an image it doesn't fit.
    void setSource(uint32_t slot, SDL_Rect source);
    void setScreenSpace(uint32_t slot, bool screen_space);
    // How the pass maps positions onto the window, from the next draw on;
    // none at first.
    void setView(const View& new_view) { view = new_view; }
    const View& currentView() const { return view; }
    // Text drawn with the sprites, each above its own game object's sprite.
    void useTexts(Texts& game_texts) { texts = &game_texts; }

    // Makes the textures that waited for a renderer, if there is one now,
    // and gives their sprites their sizes. The frame does this before its
    // update pass, so that game code finds them; the draw pass does it too.
    // A texture that fails is dropped from its sprite and its failure
    // raised, once.
    void makeWaitingTextures() {
        if (textures_waiting && renderer != nullptr) makeTextures();
    }

    // Draws every visible sprite with a texture on the renderer: centred on
    // its position, size times scale (a negative scale mirrors), turned by
    // rotation_degrees counter-clockwise about its centre. Allocates nothing.
    void draw();

    // The renderer in use, null while there is none.
    SDL_Renderer* currentRenderer() const { return renderer; }

    // How many slots hold a sprite.
    uint32_t count() const { return sprite_count; }

private:
    // A sprite that draws, with what the pass needs of it at hand and its
    // place in the draw order.
    struct Drawn {
        uint32_t slot;
        uint32_t place;
        SDL_Texture* texture;
        Vector2 size;
        int32_t z_order;  // as it was when the places were last given
        // The point of the image that stands on the position, as a share of
        // its size: the centre for sprites, the aligned edge for text.
        Vector2 anchor;
        // The sprite's own source rectangle; null: the whole texture.
        const SDL_Rect* source;
        SDL_Color color;
        bool tinted;
        bool text;  // the slot's text, not its sprite
        bool screen_space;
    };
    // What a call needs besides SDL's arguments, as bits of one byte, which
    // is 0 for a plain sprite.
    enum Special : uint8_t {
        nothing_to_draw = 1,  // a scale of 0, or values that aren't finite
        tinted_call = 2,      // sets its texture's colour first
        oversized_call = 4,   // drawn from `oversized` instead
    };
    struct DrawCall {
        SDL_Texture* texture;
        SDL_FRect destination;
        double angle;
        SDL_FPoint center;       // of the turn, from the destination's corner
        const SDL_Rect* source;  // null: the whole texture
        SDL_RendererFlip flip;
        SDL_Color color;
        uint8_t special;
    };
    // A sprite's place in the draw order: its z_order, biased so that
    // unsigned order is signed order, above its index in `drawn`, which
    // follows the slots. Sorting keys sorts by z_order, then slot.
    static uint64_t keyOf(int32_t z_order, uint32_t index) {
        const auto z = static_cast<uint32_t>(z_order) ^ 0x80000000u;
        return (static_cast<uint64_t>(z) << 32) | index;
    }
    static uint32_t indexOf(uint64_t key) { return static_cast<uint32_t>(key); }

    void requireSprite(uint32_t slot) const;
    Sprite& changed(uint32_t slot);
    // Calls `visit` with every slot that holds a sprite, in ascending order.
    template <typename Visit>
    void forEachSlot(Visit&& visit) const {
        for (uint32_t word = 0; word < capacity / 64; ++word)
            for (uint64_t bits = used_flags[word]; bits != 0; bits &= bits - 1)
                visit(word * 64 + static_cast<uint32_t>(std::countr_zero(bits)));
    }
    void takeTexture(Sprite& sprite, const resources::Texture& texture);
    // The sprite shows `image` from now on (null: none); the cache keeps the
    // images that sprites show.
    void showImage(Sprite& sprite, const resources::Resource* image);
    void addDrawn(uint32_t slot);
    void makeTextures();
    void rebuildOrder();
    // The texts whose texture only changed take it in their place of the
    // draw order; false if one has no place there.
    bool retextureInPlace(const std::vector<uint32_t>& slots);
    void untintTextures();
    void makeCalls();
    // Gives every sprite its place by its z_order, then slot.
    void placeInDrawOrder();
    // Every sprite's SDL call, in its place, from its transform as it is now;
    // false when a z_order read on the way has changed.
    bool gatherCalls() { return view.identity ? gatherCallsThrough<false>() : gatherCallsThrough<true>(); }
    // Through the view, or (the usual case) with positions in window pixels
    // as they stand.
    template <bool viewed>
    bool gatherCallsThrough();
    // The call of a sprite whose values are not finite (it draws nothing)
    // or so large that it is drawn the oversized way; position, scale and
    // rotation as they are on the window.
    void gatherUnusual(const Drawn& sprite, Vector2 position, Vector2 scale, double rotation_degrees,
                       DrawCall& call);
    // The logical size's black bars, and the clip of the sprites to it.
    void beginLetterbox();
    void endLetterbox();

    GameObjectPool& pool;
    TextureCache& textures;
    SDL_Renderer* renderer = nullptr;
    uint32_t capacity;
    std::unique_ptr<Sprite[]> sprites;
    std::unique_ptr<uint64_t[]> used_flags;
    uint32_t sprite_count = 0;
    // The sprites that draw, in slot order, so that a pass reads the pool's
    // transforms front to back; rebuilt when a sprite comes, goes or
    // changes. Room for all slots is reserved in these three.
    std::vector<Drawn> drawn;
    bool order_stale = false;
    // The draw order, kept for sorting. Game code writes z_orders straight
    // into the transforms, so every pass reads them again, and only a
    // z_order that changed makes it sort.
    std::vector<uint64_t> keys;
    // One pass's SDL calls in draw order, gathered before any is made, so
    // that a z_order that moved is seen before anything is drawn.
    std::vector<DrawCall> calls;
    // This pass's oversized sprites, in draw order.
    std::vector<OversizedSprite> oversized;
    // Some sprite has an image but no texture yet.
    bool textures_waiting = false;
    // The textures that some sprite draws tinted, sorted: every sprite of
    // such a texture sets its colour before it draws, and the pass leaves
    // them white again for whoever else draws them. Room for all slots.
    std::vector<SDL_Texture*> tinted_textures;
    // The texts drawn in the same order; null for none.
    Texts* texts = nullptr;
    View view;
};

}  // namespace pelko::game
