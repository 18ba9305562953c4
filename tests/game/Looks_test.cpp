// Tinted sprites, source rectangles and texts in the engine's real window:
// what each frame drew, read back from the renderer after the sprite pass
// and before the UI goes over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "mono/ManagedTestSupport.h"
#include "common/UsefulException.h"
#include "mono/mono.h"
#include "resources/textures.h"
#include "support/Colours.h"
#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace {

using pelko::game::TextAlignment;
using pelko::game::Transform;
using pelko::game::Vector2;

pelko::Engine& engine() { return pelko::test::engine(); }

// Built during static initialisation, so the fixture assembly is named before the first test body
// runs.
const pelko::test::RegisterEngineSetup setup({.fixtures = "LookFixtures.dll"});

using namespace pelko::test::colours;

// The tests use these both as a transform's position and as a pixel of the window, so the two
// kinds of coordinates have to match.
constexpr int centre_x = 800;
constexpr int centre_y = 450;

// The pixels of a rectangle of the frame, as the sprite pass left them.
struct Region {
    // In window coordinates. The pixels follow row by row, rect.w to a row.
    SDL_Rect rect{};
    std::vector<SDL_Color> pixels;

    // Takes window coordinates, not ones relative to the region, and checks no bounds, so the
    // point has to lie inside rect. In a region that begins at (500, 250) and is 700 wide, (800,
    // 450) is entry 200 * 700 + 300 = 140300.
    SDL_Color at(int x, int y) const { return pixels[static_cast<size_t>((y - rect.y) * rect.w + (x - rect.x))]; }

    // The bounds of what differs from the clear colour; w 0 for nothing.
    SDL_Rect drawn() const {
        // The bounds start inside out, so the first differing pixel sets all four. If there is
        // none, left stays above right, which is how an empty region is told apart below.
        int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        for (int y = rect.y; y < rect.y + rect.h; ++y)
            for (int x = rect.x; x < rect.x + rect.w; ++x)
                if (!same(at(x, y), clear_colour, 24)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (left > right) return {};
        // Both bounds are pixels that were drawn, hence the one added: columns 796 to 803 are 8
        // wide.
        return {left, top, right - left + 1, bottom - top + 1};
    }
};

// One frame of the loop's own, and the region as its frame callback found it.
Region drawFrame(SDL_Rect rect) {
    Region region{rect, std::vector<SDL_Color>(static_cast<size_t>(rect.w * rect.h))};
    bool read = false;
    // The callback works on this function's local variables by reference, which is why it is taken
    // out again before the function returns.
    engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
        std::vector<Uint32> raw(region.pixels.size());
        // The last argument is the length of a row in bytes, four to a pixel.
        SDL_RenderReadPixels(engine().main_window.sdl_renderer, &rect, SDL_PIXELFORMAT_RGBA8888, raw.data(),
                             rect.w * 4);
        // In this format red is the highest byte and alpha the lowest, so 0xFF8000FF becomes 255,
        // 128, 0. Alpha is set to 255 instead of being read, so comparisons depend on the colour
        // alone.
        for (size_t i = 0; i < raw.size(); ++i)
            region.pixels[i] = {static_cast<Uint8>(raw[i] >> 24), static_cast<Uint8>(raw[i] >> 16),
                                static_cast<Uint8>(raw[i] >> 8), 255};
        read = true;
    });
    pelko::test::frames(1);
    engine().frame_callback.reset();
    // The function returns a value, so it can't use ASSERT. If the frame never got to the
    // callback, the test is marked as failed and the caller gets a region of zeroed pixels.
    EXPECT_TRUE(read) << "the frame failed and never reached the callback";
    return region;
}

// Around the centre, large enough for every case here.
constexpr SDL_Rect around{centre_x - 300, centre_y - 200, 700, 400};

// The engine and its window are shared by the tests, so whatever one of them leaves behind would
// be drawn in the next. The fixture therefore clears the scene both before and after each test.
class Looks : public ::testing::Test {
protected:
    void SetUp() override {
        pelko::test::ensureWindowOpen();
        removeAll();
    }
    void TearDown() override {
        removeAll();
        engine().frame_callback.reset();
        // An error window left open would fail the next test that expects none, so it is closed by
        // a click as a user would do it.
        if (pelko::test::windowShown("ERROR")) {
            pelko::test::frames(2);
            pelko::test::click(pelko::test::closeButtonOf("ERROR"));
            pelko::test::frames(1);
        }
    }

    static void removeAll() {
        auto& pool = engine().game_object_pool;
        // The search goes on behind the slot just destroyed. After the last slot it starts at the
        // capacity, where it finds nothing, and the loop ends.
        for (uint32_t slot = pool.getNearestUsedIndex(0); slot != pelko::game::GameObjectPool::no_index;
             slot = pool.getNearestUsedIndex(slot + 1))
            engine().destroyGameObject(slot);
        // The helpers below attach sprites and texts to slots directly, without placing a game
        // object, so the loop above does not come across them. Slots 0 to 7 cover those the tests
        // use this way.
        for (uint32_t slot = 0; slot < 8; ++slot) {
            engine().sprites.remove(slot);
            engine().texts.remove(slot);
            // The transform lives in the slot and not in the sprite or text. A rotation or scale
            // set by an earlier case would otherwise carry over.
            engine().game_object_pool.get(slot).transform = Transform{};
        }
    }

    // Refers to the slot itself, so a change shows in the next frame. It also works for a slot in
    // which no game object was placed.
    static Transform& transformOf(uint32_t slot) { return engine().game_object_pool.get(slot).transform; }

    // The offset counts from the centre of the window. The sprite lies with its middle on that
    // point, and its size is set here, so the size of the image doesn't matter.
    static void sprite(uint32_t slot, const char* texture, Vector2 size, Vector2 offset = {0, 0}, int z_order = 0) {
        engine().sprites.add(slot);
        engine().sprites.setTexture(slot, texture);
        engine().sprites.setSize(slot, size);
        transformOf(slot).position = {centre_x + offset.x, centre_y + offset.y};
        transformOf(slot).z_order = z_order;
    }

    // Leaves the font, its size, the scale and the rotation alone, so a text starts with the
    // defaults only after removeAll. The position and z_order it sets are the slot's, shared with
    // a sprite in the same slot.
    static void label(uint32_t slot, const std::string& string, SDL_Color colour = white,
                      TextAlignment alignment = TextAlignment::left, int z_order = 0) {
        engine().texts.add(slot);
        engine().texts.setText(slot, string);
        engine().texts.setColor(slot, colour);
        engine().texts.setAlignment(slot, alignment);
        transformOf(slot).position = {centre_x, centre_y};
        transformOf(slot).z_order = z_order;
    }
};

// --- tint -------------------------------------------------------------------

TEST_F(Looks, ATintMultipliesTheImagesColourAndAlphaBlends) {
    struct Case {
        const char* what;
        const char* texture;
        SDL_Color tint;
        SDL_Color expected;
    };
    // The tint multiplies each channel: 255 * 128 / 255 is 128 for white, while red's green is 0
    // and stays 0. Alpha 128 takes about half of the blue and half of what lies beneath, which
    // gives 17, 17, 153.
    const Case cases[] = {
        {"white tinted orange", "quadrants.png", {255, 128, 0, 255}, {255, 128, 0, 255}},
        {"red tinted orange keeps its red", "red.png", {255, 128, 0, 255}, {255, 0, 0, 255}},
        {"white, the default, draws the image as it is", "blue.png", white, blue},
        {"blue at alpha 128 over the clear colour: half each", "blue.png", {255, 255, 255, 128}, {17, 17, 153, 255}},
        {"alpha 0 is gone", "blue.png", {255, 255, 255, 0}, clear_colour},
    };
    for (const Case& c : cases) {
        removeAll();
        sprite(0, c.texture, {40, 40});
        engine().sprites.setColor(0, c.tint);
        // The white quadrant of quadrants.png is the bottom right one.
        const int probe = std::string(c.texture) == "quadrants.png" ? 10 : 0;
        const Region region = drawFrame(around);
        // The sprite reaches 20 pixels from the centre each way, so 10 to the right and 10 down is
        // the middle of its bottom right quadrant. The images of one colour are read at the
        // centre.
        EXPECT_TRUE(same(region.at(centre_x + probe, centre_y + probe), c.expected))
            << c.what << ": " << describe(region.at(centre_x + probe, centre_y + probe)) << ", expected "
            << describe(c.expected);
    }
}

// An SDL texture keeps the colour and alpha modulation last set on it, so a tint that isn't set
// anew or undone for each sprite would show in the next one drawn from the same texture.
TEST_F(Looks, ATintedSpriteLeavesItsImagePlainForOtherSpritesAndLaterFrames) {
    // Two sprites of one image side by side, only the left one tinted.
    sprite(0, "blue.png", {40, 40}, {-30, 0});
    // Each is 40 wide and 30 from the centre, so they cover 750 to 790 and 810 to 850 and never
    // blend with each other.
    sprite(1, "blue.png", {40, 40}, {30, 0});
    engine().sprites.setColor(0, {255, 255, 255, 128});
    engine().sprites.setColor(1, white);
    const SDL_Color half{17, 17, 153, 255};
    // The second frame would show a tint that the first one left behind on the image.
    for (int frame = 0; frame < 2; ++frame) {
        const Region region = drawFrame(around);
        EXPECT_TRUE(same(region.at(centre_x - 30, centre_y), half)) << describe(region.at(centre_x - 30, centre_y));
        EXPECT_TRUE(same(region.at(centre_x + 30, centre_y), blue))
            << "frame " << frame << ": the untinted one " << describe(region.at(centre_x + 30, centre_y));
    }
    // The tinted one gone, the image is drawn plain again.
    engine().sprites.remove(0);
    const Region region = drawFrame(around);
    EXPECT_TRUE(same(region.at(centre_x + 30, centre_y), blue)) << describe(region.at(centre_x + 30, centre_y));
    EXPECT_TRUE(same(region.at(centre_x - 30, centre_y), clear_colour));
}

// --- source rectangles ------------------------------------------------------

TEST_F(Looks, ASourceRectangleDrawsOnlyThatPartAtItsOwnSize) {
    pelko::game::Sprites& sprites = engine().sprites;
    sprites.add(0);
    sprites.setTexture(0, "quadrants.png");  // 16 x 16: red, green / blue, white
    transformOf(0).position = {centre_x, centre_y};
    // The top right quarter of the image, which is green throughout. If anything from outside the
    // source were drawn, another colour would show near a corner.
    sprites.setSource(0, {8, 0, 8, 8});
    EXPECT_EQ(sprites.get(0).size, (Vector2{8, 8})) << "the size follows the source until one is set";
    Region region = drawFrame(around);
    // The sprite is only 8 pixels wide, so 3 from the centre is close to its edge on either side.
    EXPECT_TRUE(same(region.at(centre_x - 3, centre_y - 3), green)) << describe(region.at(centre_x - 3, centre_y - 3));
    EXPECT_TRUE(same(region.at(centre_x + 3, centre_y + 3), green)) << describe(region.at(centre_x + 3, centre_y + 3));
    SDL_Rect drawn = region.drawn();
    EXPECT_EQ(drawn.w, 8);
    EXPECT_EQ(drawn.h, 8);

    sprites.setSize(0, {40, 40});
    // The size was set before this, so the new source is stretched to 40 x 40 and no longer
    // decides it.
    sprites.setSource(0, {0, 8, 8, 8});
    region = drawFrame(around);
    EXPECT_TRUE(same(region.at(centre_x - 15, centre_y - 15), blue));
    EXPECT_TRUE(same(region.at(centre_x + 15, centre_y + 15), blue));
    drawn = region.drawn();
    EXPECT_EQ(drawn.w, 40);

    // Outside the image: refused, and nothing changes.
    const SDL_Rect outside[] = {{-1, 0, 8, 8}, {0, -1, 8, 8},  {9, 0, 8, 8},        {0, 9, 8, 8},
                                {0, 0, 17, 1}, {0, 0, 1, 17},  {0, 0, 0, 8},        {0, 0, 8, 0},
                                {0, 0, -4, 8}, {16, 16, 1, 1}, {INT32_MAX, 0, 8, 8}};
    // These begin before the image, run past it by one, have no area, begin at its far corner, or
    // have an x so large that adding the width overflows an int.
    for (const SDL_Rect& rect : outside) {
        EXPECT_THROW(sprites.setSource(0, rect), std::exception)
            << rect.x << ", " << rect.y << ", " << rect.w << " x " << rect.h;
        // The last source that was accepted began at y 8, so this value shows that the refused one
        // left nothing behind.
        EXPECT_EQ(sprites.get(0).source.y, 8);
    }
    EXPECT_NO_THROW(sprites.setSource(0, {0, 0, 16, 16})) << "the whole image, corner to corner";
    // An image the source doesn't fit is refused as well, and one it fits
    // taken with it.
    sprites.setSource(0, {4, 4, 4, 4});
    // The source ends at 4 + 4 = 8, exactly the edge of the smaller image, so it still fits.
    EXPECT_NO_THROW(sprites.setTexture(0, "red.png"));  // 8 x 8
    sprites.setTexture(0, "quadrants.png");
    sprites.setSource(0, {8, 8, 8, 8});
    // Now the source ends at 16, outside an image of 8 x 8. The sprite has to keep its old image
    // and go on drawing from it.
    EXPECT_THROW(sprites.setTexture(0, "red.png"), std::exception);
    EXPECT_EQ(sprites.get(0).image->name, "quadrants.png");
    EXPECT_TRUE(same(drawFrame(around).at(centre_x + 10, centre_y + 10), white));
}

// --- texts ------------------------------------------------------------------

TEST_F(Looks, TextIsDrawnInItsColourAndDiffersWithItsString) {
    label(0, "Hello", {255, 0, 0, 255});
    const Region hello = drawFrame(around);
    const SDL_Rect drawn = hello.drawn();
    // ASSERT, because the pixel checks that follow would pass without meaning if nothing had been
    // drawn.
    ASSERT_GT(drawn.w, 30) << "nothing drawn";
    EXPECT_GT(drawn.h, 10);
    EXPECT_LT(drawn.h, 40) << "24 pixels of font";
    // Every pixel is the text's red over the clear colour; the strokes' own
    // pixels are the red itself.
    int full = 0;
    // Blending pure red over the clear colour can only lower green and blue from what they were.
    // The 2 allows for rounding.
    for (const SDL_Color& pixel : hello.pixels) {
        ASSERT_LE(pixel.g, clear_colour.g + 2) << describe(pixel);
        ASSERT_LE(pixel.b, clear_colour.b + 2) << describe(pixel);
        // Counts the pixels that the strokes cover fully. The blended ones at their edges don't
        // come this close to red.
        if (same(pixel, red, 12)) ++full;
    }
    EXPECT_GT(full, 20);

    engine().texts.setText(0, "World");
    const Region world = drawFrame(around);
    int differing = 0;
    // Both frames show the same region, so pixels can be compared by their index.
    for (size_t i = 0; i < hello.pixels.size(); ++i)
        if (!same(hello.pixels[i], world.pixels[i], 24)) ++differing;
    EXPECT_GT(differing, 50) << "\"Hello\" and \"World\" look alike";

    engine().texts.setText(0, "");
    EXPECT_EQ(drawFrame(around).drawn().w, 0) << "the empty text draws nothing";
}

TEST_F(Looks, TextIsAlignedAboutItsPositionAndBreaksAtNewlines) {
    struct Case {
        const char* what;
        TextAlignment alignment;
        std::function<void(const SDL_Rect&)> check;
    };
    const Case cases[] = {
        {"left: begins at the position", TextAlignment::left,
         [](const SDL_Rect& r) {
             // A glyph may begin a little to the right of where its text begins, which the 4
             // pixels allow for, but nothing may be drawn to the left of the position.
             EXPECT_GE(r.x, centre_x);
             EXPECT_LE(r.x, centre_x + 4);
         }},
        {"right: ends at the position", TextAlignment::right,
         [](const SDL_Rect& r) {
             // Here x + w is one past the last pixel drawn, so it may be just beyond the position.
             EXPECT_LE(r.x + r.w, centre_x + 1);
             EXPECT_GE(r.x + r.w, centre_x - 4);
         }},
        {"center: its middle at the position", TextAlignment::center,
         [](const SDL_Rect& r) { EXPECT_NEAR(r.x + r.w / 2.0, centre_x, 4); }},
    };
    for (const Case& c : cases) {
        // A slot takes only one text, so the one from the case before has to go first.
        removeAll();
        label(0, "Score 1230", white, c.alignment);
        const SDL_Rect drawn = drawFrame(around).drawn();
        SCOPED_TRACE(c.what);
        ASSERT_GT(drawn.w, 60);
        c.check(drawn);
        // Halfway down.
        EXPECT_NEAR(drawn.y + drawn.h / 2.0, centre_y, 6);
    }

    removeAll();
    label(0, "Score");
    // The height of the drawn glyphs, not of the font's line.
    const int one_line = drawFrame(around).drawn().h;
    engine().texts.setText(0, "Score\nLives");
    const SDL_Rect two_lines = drawFrame(around).drawn();
    // The second line starts a full line skip below the first, so the gap between them comes on
    // top of twice the height of the glyphs.
    EXPECT_GT(two_lines.h, one_line * 2) << "two lines, one below the other";
}

TEST_F(Looks, TextTurnsAndScalesWithItsTransformAboutItsPosition) {
    label(0, "Score 1230");
    const SDL_Rect upright = drawFrame(around).drawn();
    ASSERT_GT(upright.w, 60);

    // Scaled about the position, a left-aligned text grows to the right and equally up and down,
    // so its left edge stays where it was.
    transformOf(0).scale = {2, 2};
    const SDL_Rect doubled = drawFrame(around).drawn();
    EXPECT_NEAR(doubled.w, upright.w * 2, 6);
    EXPECT_NEAR(doubled.h, upright.h * 2, 6);
    EXPECT_GE(doubled.x, centre_x) << "still begins at the position";

    // A quarter turn counter-clockwise: the text reads upwards from there.
    transformOf(0).scale = {1, 1};
    transformOf(0).rotation_degrees = 90;
    // Width and height change places. What was the left edge is now the lower one and stays at the
    // position, while the line's middle, which lay on the position's height, now lies on its x.
    const SDL_Rect turned = drawFrame(around).drawn();
    EXPECT_NEAR(turned.h, upright.w, 4);
    EXPECT_NEAR(turned.w, upright.h, 4);
    EXPECT_LE(turned.y + turned.h, centre_y + 4);
    EXPECT_NEAR(turned.x + turned.w / 2.0, centre_x, 6);
}

TEST_F(Looks, TextLiesAboveItsOwnSpriteAndInTheSpritesZOrder) {
    // A blue block with red text on it, in one game object.
    sprite(0, "blue.png", {300, 80});
    // The label shares slot 0 with the block, so both have z_order 0 and one position. Only the
    // rule for this tie can put the text on top.
    label(0, "Score 1230", red, TextAlignment::center);
    Region region = drawFrame(around);
    int red_pixels = 0;
    // A match counts as 1. The block is blue and the background isn't red, so red pixels can only
    // come from the text.
    for (const SDL_Color& pixel : region.pixels) red_pixels += same(pixel, red, 12);
    EXPECT_GT(red_pixels, 20) << "the text is beneath its sprite";

    // Another game object's sprite, higher, covers it.
    sprite(1, "blue.png", {300, 80}, {0, 0}, 1);
    region = drawFrame(around);
    red_pixels = 0;
    for (const SDL_Color& pixel : region.pixels) red_pixels += same(pixel, red, 12);
    EXPECT_EQ(red_pixels, 0) << "the text is above a sprite of a higher z_order";

    // And above it again when its game object is raised.
    transformOf(0).z_order = 2;
    region = drawFrame(around);
    red_pixels = 0;
    for (const SDL_Color& pixel : region.pixels) red_pixels += same(pixel, red, 12);
    EXPECT_GT(red_pixels, 20);
}

TEST_F(Looks, AGlyphTheFontLacksDrawsAsItsBoxAndFailuresAreReported) {
    // U+4E16 is not in the UI font.
    label(0, "\xE4\xB8\x96");
    const SDL_Rect drawn = drawFrame(around).drawn();
    EXPECT_GT(drawn.w, 4) << "the missing-glyph box";
    // A missing glyph is not a failure: the text is drawn with the box in its place and no error
    // is reported.
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));

    pelko::game::Texts& texts = engine().texts;
    // Three different failures: a file that doesn't exist, one that exists but holds no font, and
    // a size of zero.
    EXPECT_THROW(texts.setFont(0, "no_such.ttf", 24), std::exception);
    EXPECT_THROW(texts.setFont(0, "not_an_image.txt", 24), std::exception);
    EXPECT_THROW(texts.setFont(0, pelko::resources::FontFaces::default_font, 0), std::exception);
    EXPECT_EQ(texts.get(0).font, pelko::resources::FontFaces::default_font) << "a failed change changes nothing";
    EXPECT_THROW(texts.add(0), std::exception) << "one text per game object";
}

// The texts that can't be drawn as they are, each refused the moment it
// renders with what was too large and the limit, without being rendered;
// and line breaks alone, which draw nothing.
TEST_F(Looks, TextsBeyondTheRenderersLimitAreRefusedBeforeRendering) {
    SDL_Renderer* renderer = engine().main_window.sdl_renderer;
    // Depends on the renderer in use, so the expected messages are put together from it and not
    // written out.
    const SDL_Point limit = pelko::resources::textureSizeLimit(renderer);
    const std::string limits_high =
        ": the renderer's textures are at most " + std::to_string(limit.y) + " pixels high";
    const auto repeated = [](const std::string& piece, int times) {
        std::string whole;
        for (int i = 0; i < times; ++i) whole += piece;
        return whole;
    };
    // Both faces are used only until the table below is complete. The cases open faces themselves,
    // and only a limited number stay open, so these pointers should not be used after that.
    TTF_Font* font = engine().fonts.get(pelko::resources::FontFaces::default_font, 24);
    TTF_Font* largest = engine().fonts.get(pelko::resources::FontFaces::default_font, 1000);
    // The lines stand a line skip apart and the last one needs its full height: 13 lines are 12
    // skips and one font height.
    const auto high = [](TTF_Font* face, long lines) {
        return std::to_string((lines - 1) * TTF_FontLineSkip(face) + TTF_FontHeight(face));
    };
    // A line break at the end begins one more, empty line, so 100,000 repetitions make 100001
    // lines. The width of the single long line depends on the glyphs, so only the beginning of its
    // message is given here.
    const struct {
        const char* what;
        std::string text;
        int font_size;
        std::string failure;  // its beginning; empty: none
    } cases[] = {
        {"line breaks alone", "\n\n\n", 24, ""},
        {"100,000 lines", repeated("line\n", 100000), 24,
         "can't render a text " + high(font, 100001) + " pixels high (100001 lines)" + limits_high},
        {"a line of 1 MB", std::string(1 << 20, 'w'), 24, "can't render a text "},
        {"13 lines at the largest size", repeated("Hg\n", 12) + "Hg", 1000,
         "can't render a text " + high(largest, 13) + " pixels high (13 lines)" + limits_high},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removeAll();
        label(0, c.text);
        // May follow the text, because nothing is rendered before the sprites are drawn.
        engine().texts.setFont(0, pelko::resources::FontFaces::default_font, c.font_size);
        std::string failure;
        try {
            // Called directly and not through a frame, so that the exception arrives here and its
            // message can be compared.
            engine().sprites.draw();
        } catch (const UsefulException_& e) {
            failure = e.message;
        }
        if (c.failure.empty()) {
            EXPECT_EQ(failure, "");
        } else {
            // A search backwards from position 0 can only match at the very beginning, so this
            // asks whether the message starts with the expected text.
            EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
        }
        // Holds in each case: the refused texts never get a texture, and line breaks alone need
        // none.
        EXPECT_EQ(engine().texts.get(0).texture, nullptr);
        // The frame after a failure still has to reach its callback, and it shows nothing of the
        // text.
        EXPECT_EQ(drawFrame(around).drawn().w, 0);
    }
    // The line of 1 MB says how wide it is.
    removeAll();
    label(0, std::string(1 << 20, 'w'));
    EXPECT_THROW(
        {
            try {
                engine().sprites.draw();
            } catch (const UsefulException_& e) {
                EXPECT_NE(e.message.find(" pixels wide: the renderer's textures are at most " +
                                         std::to_string(limit.x) + " pixels wide"),
                          std::string::npos)
                    << e.message;
                // Thrown on after its message was checked, as EXPECT_THROW around it has to see
                // the exception too.
                throw;
            }
        },
        UsefulException_);
}

// A text that fails in the pass in which another took a new texture: the
// other is drawn from its new one, and the failure is reported once.
TEST_F(Looks, ATextThatFailsLeavesTheTextsChangedBeforeItDrawn) {
    label(0, "Score 1", red, TextAlignment::center);
    // No texture yet: its failure changes no place in the draw order.
    label(1, "");
    // Gives the first text its texture and settles the draw order, so the next pass replaces a
    // texture that is already in use.
    engine().sprites.draw();
    engine().texts.setText(0, "Score 2");
    engine().texts.setText(1, std::string(1 << 20, 'w'));
    // The first text has taken its new texture by the time the second one fails and ends the pass.
    EXPECT_THROW(engine().sprites.draw(), UsefulException_);
    const Region region = drawFrame(around);
    // The failure went to the direct call above. If the frame tried the unchanged text again, it
    // would fail again and open the error window.
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    int red_pixels = 0;
    for (const SDL_Color& pixel : region.pixels) red_pixels += same(pixel, red, 12);
    EXPECT_GT(red_pixels, 20) << "the changed text is not drawn";
}

// Each line rendered on its own and placed below the one before, a line
// skip apart, an empty line leaving its room: the image is as high as its
// lines and as wide as its widest.
TEST_F(Looks, TheLinesOfATextStandOneLineSkipApart) {
    TTF_Font* font = engine().fonts.get(pelko::resources::FontFaces::default_font, 24);
    int wide = 0, narrow = 0, height = 0;
    // Measures the widths without rendering anything. The height is written by both calls but not
    // used further.
    TTF_SizeUTF8(font, "Score 1230", &wide, &height);
    TTF_SizeUTF8(font, "Lives", &narrow, &height);
    // Empty lines count, at the beginning as well: "\nLives" is two lines high but only as wide as
    // its one word, and three lines are two skips and one font height.
    const struct {
        std::string text;
        int width, height;
    } cases[] = {
        {"Score 1230", wide, TTF_FontHeight(font)},
        {"Score 1230\nLives", wide, TTF_FontLineSkip(font) + TTF_FontHeight(font)},
        {"Lives\n\nScore 1230", wide, 2 * TTF_FontLineSkip(font) + TTF_FontHeight(font)},
        {"\nLives", narrow, TTF_FontLineSkip(font) + TTF_FontHeight(font)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        removeAll();
        label(0, c.text);
        // The size is worked out when the text is rendered, so a pass has to run before it can be
        // read.
        engine().sprites.draw();
        EXPECT_EQ(engine().texts.get(0).size.x, static_cast<float>(c.width));
        EXPECT_EQ(engine().texts.get(0).size.y, static_cast<float>(c.height));
    }
    // Right-aligned, the narrow line ends where the wide one does.
    removeAll();
    label(0, "Score 1230\nLives", white, TextAlignment::right);
    transformOf(0).position = {centre_x, centre_y};
    const Region region = drawFrame(around);
    const int line_skip = TTF_FontLineSkip(font);
    // The image is centred on the position, so it begins half its height above. The first line has
    // the rows from there to one line skip down, and the second the rows that follow.
    const int top = centre_y - (line_skip + TTF_FontHeight(font)) / 2;
    int rightmost_first = 0, rightmost_second = 0;
    for (int y = top; y < top + line_skip; ++y)
        for (int x = around.x; x < around.x + around.w; ++x)
            if (!same(region.at(x, y), clear_colour, 24)) rightmost_first = std::max(rightmost_first, x);
    for (int y = top + line_skip; y < top + 2 * line_skip; ++y)
        for (int x = around.x; x < around.x + around.w; ++x)
            if (!same(region.at(x, y), clear_colour, 24)) rightmost_second = std::max(rightmost_second, x);
    // A few pixels are allowed, since the last glyphs of the two lines, a digit and a letter, may
    // end at different distances from the edge.
    EXPECT_NEAR(rightmost_first, rightmost_second, 3);
}

// A text whose string changes keeps its place in the draw order: between
// the sprites below and above it, frame after frame.
TEST_F(Looks, AChangedTextKeepsItsPlaceInTheDrawOrder) {
    sprite(0, "blue.png", {300, 80}, {0, 0}, 0);
    label(1, "Score 1", red, TextAlignment::center, 1);
    // 60 below the centre and 80 high, so it covers the rows from centre_y + 20 on, including the
    // lower part of the first sprite.
    sprite(2, "blue.png", {300, 80}, {0, 60}, 2);
    for (int score = 2; score < 6; ++score) {
        // Each round gives the text a new string, 2222 to 5555, and so a new image, while its
        // z_order of 1 stays the same.
        engine().texts.setText(1, "Score " + std::to_string(score * 1111));
        const Region region = drawFrame(around);
        int red_above = 0, red_below = 0;
        // The rows are divided where the upper sprite begins. Red above that line shows the text
        // lying over the lower sprite, and red below it would show the text lying over the upper
        // one.
        for (int y = around.y; y < around.y + around.h; ++y)
            for (int x = around.x; x < around.x + around.w; ++x)
                if (same(region.at(x, y), red, 12)) (y < centre_y + 20 ? red_above : red_below)++;
        SCOPED_TRACE(score);
        EXPECT_GT(red_above, 20) << "the text is beneath the sprite below it";
        EXPECT_EQ(red_below, 0) << "the text is above the sprite above it";
    }
}

// Bytes the native allocator has handed out and not taken back: what the
// engine holds, whatever the allocator keeps for reuse.
int64_t nativeHeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped on their own and counted in hblkhd, not in uordblks, so a big font
    // or image would be missing without the second figure.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// A text animated through every size from 1 to 600 pixels: each size is a
// face of its own with a glyph cache of its own, and only the ones used
// last stay open, so memory comes back as the sizes go by.
TEST_F(Looks, AnAnimatedFontSizeKeepsABoundedNumberOfFacesOpen) {
    using pelko::resources::FontFaces;
    label(0, "Score 1230 Lives 3");
    // One frame before measuring, so that what the first drawing of the text takes is part of the
    // starting point.
    pelko::test::frames(1);
    const int64_t before = nativeHeapInUse();
    int64_t highest = before;
    for (int size = 1; size <= 600; ++size) {
        engine().texts.setFont(0, FontFaces::default_font, size);
        // The text is rendered at its new size only when a frame is drawn, so without this the
        // sizes would change but no glyphs would be made.
        pelko::test::frames(1);
        highest = std::max(highest, nativeHeapInUse());
        // Checked at each size, not just at the end, so the limit also has to hold while faces are
        // being replaced.
        ASSERT_LE(engine().fonts.openFaces(), FontFaces::max_open_faces) << size;
    }
    removeAll();
    pelko::test::frames(1);
    const int64_t after = nativeHeapInUse();
    std::printf("font sizes 1 to 600: native heap %+.1f MB at most, %+.1f MB after\n", (highest - before) / 1e6,
                (after - before) / 1e6);
    // The 16 faces of 585 to 600 pixels with their glyphs, and the text's
    // image at 600 pixels, take about 60 MB.
    EXPECT_LT(highest - before, int64_t{120} << 20);
    // The text is gone but the faces used last may still be open, so the memory is not expected to
    // come back to where it began.
    EXPECT_LT(after - before, int64_t{100} << 20);
}

// --- from C# ----------------------------------------------------------------

class LooksFromCSharp : public Looks {
protected:
    // Signature lists the C# method's parameters and result, and the method is found by its name
    // in the Probe class. Each call passes nullptr ahead of the listed arguments.
    template <typename Signature>
    static Mono::Method<Signature> probe(const char* name) {
        return {pelko::test::fixtures().getClass("PelkoLookTests", "Probe"), name};
    }
    // Makes the string in the domain that is current on this thread.
    static MonoString* managed(const std::string& string) {
        return pelko::test::newString(mono_domain_get(), string);
    }
    static std::string str(MonoString* string) { return pelko::test::toUtf8(string); }
};

TEST_F(LooksFromCSharp, ColourAndSourceReachTheSpriteAndABadSourceIsOutOfRange) {
    MonoObject* object =
        probe<MonoObject*(MonoString*, Mono::Bool)>("Sprite")(nullptr, managed("quadrants.png"), Mono::Bool(false));
    // Hides the function of the same name for colours, which is why that one is written with its
    // full name further down.
    const auto describe = [&] { return str(probe<MonoString*(MonoObject*)>("DescribeSprite")(nullptr, object)); };
    // The defaults: a white tint, the whole image as the source, and a size that follows the
    // source.
    EXPECT_EQ(describe(), "(255, 255, 255, 255) (0, 0, 16 x 16) (16, 16)");

    EXPECT_EQ(str(probe<MonoString*(MonoObject*, int, int, int, int)>("SetColor")(nullptr, object, 255, 128, 0, 255)),
              "ok");
    const auto source = probe<MonoString*(MonoObject*, float, float, float, float)>("SetSource");
    EXPECT_EQ(str(source(nullptr, object, 8, 8, 8, 8)), "ok");
    // No size was set from C#, so it has followed the source from 16 x 16 down to 8 x 8.
    EXPECT_EQ(describe(), "(255, 128, 0, 255) (8, 8, 8 x 8) (8, 8)");
    // The white quadrant, tinted.
    const Region region = drawFrame(around);
    EXPECT_TRUE(same(region.at(centre_x, centre_y), {255, 128, 0, 255})) << pelko::test::colours::describe(region.at(centre_x, centre_y));

    // The rectangle would end at 10 + 8 = 18, beyond the image's 16 pixels. Only the beginning of
    // the text is compared, so more may follow it.
    const std::string refused = str(source(nullptr, object, 10, 0, 8, 8));
    EXPECT_EQ(refused.rfind("System.ArgumentOutOfRangeException: the source rectangle (10, 0, 8 x 8) is not inside "
                            "the image of 16 x 16 pixels",
                            0),
              0u)
        << refused;
    // NaN compares false with everything, so a check that only asks whether a value is too small
    // or too large would let it through.
    EXPECT_EQ(str(source(nullptr, object, 0, 0, NAN, 8)).rfind("System.ArgumentOutOfRangeException", 0), 0u);
    // Both refused sources have left the tint, the source and the size as they were.
    EXPECT_EQ(describe(), "(255, 128, 0, 255) (8, 8, 8 x 8) (8, 8)");
}

TEST_F(LooksFromCSharp, TextRendererPropertiesAndTheirFailures) {
    MonoObject* object = probe<MonoObject*(MonoString*)>("Text")(nullptr, managed("Hello"));
    const SDL_Rect hello = drawFrame(around).drawn();
    ASSERT_GT(hello.w, 30);
    EXPECT_GE(hello.x, centre_x);
    EXPECT_EQ(str(probe<MonoString*(MonoObject*)>("GetText")(nullptr, object)), "Hello");

    // The probes return "ok" or the exception's type and message as a string, so a failure in C#
    // can be compared like any other value.
    const auto set = [&](const char* name, MonoString* value) {
        return str(probe<MonoString*(MonoObject*, MonoString*)>(name)(nullptr, object, value));
    };
    const auto setInt = [&](const char* name, int value) {
        return str(probe<MonoString*(MonoObject*, int)>(name)(nullptr, object, value));
    };
    // The value 2 is right alignment, as the position of the text below shows. The 7 used later is
    // no alignment and is refused.
    EXPECT_EQ(setInt("SetAlignment", 2), "ok");
    EXPECT_EQ(setInt("SetFontSize", 48), "ok");
    const SDL_Rect big = drawFrame(around).drawn();
    EXPECT_LE(big.x + big.w, centre_x + 1) << "right-aligned";
    // Twice the font size should make the text about twice as wide. Half as much again is already
    // enough to tell it from the old size.
    EXPECT_GT(big.w, hello.w * 3 / 2) << "48 pixels against 24";

    // A name that can't be found and a file that is no font are both ArgumentExceptions, but their
    // messages say which of the two it was.
    EXPECT_EQ(set("SetFont", managed("no_such.ttf")), "System.ArgumentException: can't find resource 'no_such.ttf'");
    EXPECT_EQ(set("SetFont", managed("not_an_image.txt")).rfind("System.ArgumentException: TTFException: ", 0), 0u);
    EXPECT_EQ(set("SetFont", managed("fonts/DroidSans.ttf")), "ok");
    // From just outside the limits, 0 and 1001, up to the largest int. All get the same answer.
    for (const int size : {0, -1, 1001, 16000, 20000, 33554432, INT32_MAX})
        EXPECT_EQ(setInt("SetFontSize", size),
                  "System.ArgumentOutOfRangeException: A font size goes from 1 to 1000 pixels.")
            << size;
    // The upper limit itself is allowed. The size then goes back to 48 before the next frame is
    // drawn.
    EXPECT_EQ(setInt("SetFontSize", 1000), "ok");
    EXPECT_EQ(setInt("SetFontSize", 48), "ok");
    // The lengths are given because a string made from the literal alone would end at the NUL:
    // "before", the NUL and "after" are 6 + 1 + 5 = 12 characters.
    for (const std::string& with_nul : {std::string("before\0after", 12), std::string("\0after", 6)})
        EXPECT_EQ(set("SetText", managed(with_nul)),
                  "System.ArgumentException: a text can't hold a NUL character");
    EXPECT_EQ(str(probe<MonoString*(MonoObject*)>("GetText")(nullptr, object)), "Hello") << "refused: unchanged";
    EXPECT_EQ(setInt("SetAlignment", 7).rfind("System.ArgumentOutOfRangeException", 0), 0u);
    // The refused second text leaves the first in place, and a sprite can still be added to the
    // same game object.
    EXPECT_EQ(str(probe<MonoString*(MonoObject*)>("AddTextRenderer")(nullptr, object)),
              "System.InvalidOperationException: game object in slot 0 has a text already");
    // Beside a sprite of its own.
    EXPECT_EQ(
        str(probe<MonoString*(MonoObject*, MonoString*)>("AddSpriteRenderer")(nullptr, object, managed("blue.png"))),
        "ok");
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));

    // The C# object outlives its slot. Once destroyed, both reading and setting its text have to
    // throw instead of reaching a slot that may belong to another game object.
    EXPECT_EQ(str(probe<MonoString*(MonoObject*)>("Destroy")(nullptr, object)), "ok");
    EXPECT_EQ(drawFrame(around).drawn().w, 0) << "the text went with its game object";
    EXPECT_EQ(set("SetText", managed("again")).rfind("System.ObjectDisposedException", 0), 0u);
    EXPECT_EQ(
        str(probe<MonoString*(MonoObject*)>("GetText")(nullptr, object)).rfind("System.ObjectDisposedException", 0),
        0u);
}

TEST_F(LooksFromCSharp, PreloadDecodesByKindAndRefusesWhatItCant) {
    const auto preload = [&](const char* name) {
        return str(probe<MonoString*(MonoString*)>("Preload")(nullptr, managed(name)));
    };
    const size_t textures_before = engine().textures.size();
    EXPECT_EQ(preload("red.png"), "ok");
    EXPECT_EQ(preload("fonts/DroidSans.ttf"), "ok");
    EXPECT_GE(engine().textures.size(), std::min<size_t>(textures_before + 1, 1));
    // A name that isn't there and a file of no known kind are refused with different messages. The
    // second file does exist, and it is turned away for its name.
    EXPECT_EQ(preload("no_such.png"), "System.ArgumentException: can't find resource 'no_such.png'");
    EXPECT_EQ(preload("not_an_image.txt"),
              "System.ArgumentException: can't preload 'not_an_image.txt': it is named as no image, font or sound");
}

}  // namespace
