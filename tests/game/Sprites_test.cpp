// The engine's sprite pass in its real window: what each frame drew, read
// back from the renderer before the UI goes over it, and what the screen
// shows once the frame is presented.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/UsefulException.h"
#include "engine/Engine.h"
#include "resources/assets.h"
#include "scene/drawTutel.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "support/Colours.h"
#include "support/EngineHost.h"
#include "support/ScreenPixels.h"
#include "support/UiInput.h"

namespace {

using pelko::game::Transform;
using pelko::game::Vector2;

pelko::Engine& engine() { return pelko::test::engine(); }

// A namespace-scope object, so its constructor runs during static initialisation, before gtest
// starts the first case.
const pelko::test::RegisterEngineSetup setup({.fixtures = "SpriteFixtures.dll"});

using namespace pelko::test::colours;

// Where the cases are drawn, away from every UI window.
constexpr Vector2 centre{800, 450};

// One sprite as a case describes it. Cases use designated initialisers and name just what differs
// from the defaults; C++ wants the designators in declaration order, so moving a field here breaks
// the cases that name it.
struct Placed {
    uint32_t slot = 0;
    std::string texture{};          // quadrants.png: 16 x 16, red, green / blue, white
    std::optional<Vector2> size{};  // none: the texture's
    // Positive turns counter-clockwise on the screen: at 90 the green upper right quadrant is
    // expected at the upper left.
    double rotation_degrees = 0;
    Vector2 scale{1, 1};
    int32_t z_order = 0;
    Vector2 offset{0, 0};  // from `centre`
    bool visible = true;
};

// A pixel, `dx` and `dy` from `centre`, and the colour it must have.
struct Probe {
    // y grows downwards, so {-10, 10} lies to the lower left of `centre`, at pixel (790, 460).
    float dx, dy;
    SDL_Color colour;
};

// The engine outlives a single case, so this fixture clears sprites, transforms, the frame
// callback and an open "ERROR" both to start from a known state and to leave one behind.
class SpritePass : public ::testing::Test {
protected:
    // The window may be gone by now: one of the C# cases closes it on purpose.
    void SetUp() override {
        pelko::test::ensureWindowOpen();
        removeAll();
    }
    // The callback goes before "ERROR" is closed, because closing runs frames. A case that left
    // early through an ASSERT may have a callback installed that refers to its own locals, which
    // no longer exist here.
    void TearDown() override {
        removeAll();
        engine().frame_callback.reset();
        if (pelko::test::windowShown("ERROR")) closeErrorWindow();
    }

    // Closes "ERROR" as a user does, once it has been laid out.
    static void closeErrorWindow() {
        pelko::test::frames(2);
        // ASSERT returns from this helper alone; the calling test is marked failed but carries on.
        ASSERT_TRUE(pelko::test::windowShown("ERROR"));
        pelko::test::click(pelko::test::closeButtonOf("ERROR"));
        pelko::test::frames(1);
        ASSERT_FALSE(pelko::test::windowShown("ERROR"));
    }

    // Covers slots 0 to 7, so a case that places a sprite in slot 8 or above would leak it into
    // the next one. Slots without a sprite are passed to remove() as well.
    static void removeAll() {
        for (uint32_t slot = 0; slot < 8; ++slot) {
            engine().sprites.remove(slot);
            // The transform lives in the game object pool and not with the sprite, so removing the
            // sprite would leave its turn, scale and z_order for the slot's next user.
            engine().game_object_pool.get(slot).transform = Transform{};
        }
    }

    // Puts a sprite into a slot without creating a game object: the sprite's own properties go
    // through Sprites, the rest straight into the transform of the slot's pool entry.
    static void place(const Placed& placed) {
        pelko::game::Sprites& sprites = engine().sprites;
        sprites.add(placed.slot);
        sprites.setTexture(placed.slot, placed.texture);
        // Set after the texture, which brings its own size along; with no size given the 16 x 16
        // of quadrants.png stays in force.
        if (placed.size) sprites.setSize(placed.slot, *placed.size);
        sprites.setVisible(placed.slot, placed.visible);
        Transform& transform = engine().game_object_pool.get(placed.slot).transform;
        // An offset of {20, 0} gives the position {820, 450}.
        transform.position = {centre.x + placed.offset.x, centre.y + placed.offset.y};
        transform.rotation_degrees = placed.rotation_degrees;
        transform.scale = placed.scale;
        transform.z_order = placed.z_order;
    }

    // One frame of the loop's own; the colours at `probes` as the frame
    // callback found them, after the sprite pass and before the UI.
    static std::vector<SDL_Color> drawFrame(const std::vector<Probe>& probes) {
        // Filled from inside the callback, which holds `seen` and `probes` by reference; that is
        // why the callback is taken away again before this function returns. A callback the caller
        // had installed is replaced and not restored. If the frame fails before it gets to the
        // callback, the result is empty.
        std::vector<SDL_Color> seen;
        engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
            for (const Probe& probe : probes)
                seen.push_back(pelko::test::pixelAt(engine().main_window.sdl_renderer,
                                                    static_cast<int>(centre.x + probe.dx),
                                                    static_cast<int>(centre.y + probe.dy)));
        });
        pelko::test::frames(1);
        engine().frame_callback.reset();
        return seen;
    }

    // Each call advances the engine by one whole frame, updates included. The C# cases count on
    // this, so an extra call between two expectations shifts what the later ones see.
    static void expectProbes(const std::string& what, const std::vector<Probe>& probes) {
        const std::vector<SDL_Color> seen = drawFrame(probes);
        // Has to be an ASSERT: after a frame that failed, `seen` is empty and the loop below would
        // index past its end.
        ASSERT_EQ(seen.size(), probes.size()) << what << ": the frame failed and never reached the callback";
        for (size_t i = 0; i < probes.size(); ++i)
            EXPECT_TRUE(same(seen[i], probes[i].colour))
                << what << ": at (" << probes[i].dx << ", " << probes[i].dy << ") from the centre " << describe(seen[i])
                << ", expected " << describe(probes[i].colour);
    }
};

// Runs a table of pictures through the sprite pass. Probes keep some pixels away from edges and
// quadrant borders, so that rounding at an edge doesn't decide a case.
TEST_F(SpritePass, PlacesSizesScalesTurnsOrdersAndHidesSprites) {
    struct Case {
        std::string what;
        std::vector<Placed> sprites;
        std::vector<Probe> probes;
    };
    // The quadrants of an upright sprite 40 pixels square, 10 pixels from
    // its centre, and the four points just outside it.
    const std::vector<Probe> upright_40 = {{-10, -10, red},        {10, -10, green},       {-10, 10, blue},
                                           {10, 10, white},        {-25, 0, clear_colour}, {25, 0, clear_colour},
                                           {0, -25, clear_colour}, {0, 25, clear_colour}};
    // Points where a 40 pixel square would show if it were drawn, its very centre included, so
    // that a sprite squashed to a line by scale 0 would be noticed too.
    const std::vector<Probe> nothing = {
        {0, 0, clear_colour}, {-10, -10, clear_colour}, {10, 10, clear_colour}, {-3, 3, clear_colour}};
    // Its edges lie 20 pixels from the centre, so probes at 10 are in the middle of a quadrant and
    // probes at 25 are outside. The other sizes work alike: 16 pixels end at 8, probed at 4 and
    // 11; 40 x 40 scaled by {2.5, 0.5} is 100 x 20 and ends at 50 and 10, probed at 45 and 6
    // inside, 55 and 15 outside.
    const Vector2 square_40{40, 40};
    // Turned by 45 degrees, the square's points reach 20 * 1.41 = 28 pixels from the centre, so 18
    // along an axis is inside, while (17, 17) is outside, as 17 + 17 = 34 exceeds 28. In the
    // overlap cases a sprite covers its offset plus and minus 20: red at 0 spans -20 to 20, blue
    // at 20 spans 0 to 40, and x = 10 tells which is on top. INT_MAX against INT_MIN catches an
    // ordering that subtracts one z_order from the other, which would overflow.
    const Case cases[] = {
        {"centred on its position, the texture's size by default",
         {{.slot = 0, .texture = "quadrants.png"}},
         {{-4, -4, red},
          {4, -4, green},
          {-4, 4, blue},
          {4, 4, white},
          {-11, 0, clear_colour},
          {11, 0, clear_colour},
          {0, -11, clear_colour},
          {0, 11, clear_colour}}},
        {"the size set", {{.slot = 0, .texture = "quadrants.png", .size = square_40}}, upright_40},
        {"the size set, not square",
         {{.slot = 0, .texture = "quadrants.png", .size = Vector2{100, 60}}},
         {{-40, -25, red},
          {40, -25, green},
          {-40, 25, blue},
          {40, 25, white},
          {-55, 0, clear_colour},
          {55, 0, clear_colour},
          {0, -35, clear_colour},
          {0, 35, clear_colour}}},
        {"size times scale",
         {{.slot = 0, .texture = "quadrants.png", .size = square_40, .scale = {2.5f, 0.5f}}},
         {{-45, -6, red},
          {45, -6, green},
          {-45, 6, blue},
          {45, 6, white},
          {-55, 0, clear_colour},
          {55, 0, clear_colour},
          {0, -15, clear_colour},
          {0, 15, clear_colour}}},
        {"scale 0 across", {{.slot = 0, .texture = "quadrants.png", .size = square_40, .scale = {0, 1}}}, nothing},
        {"scale 0 down", {{.slot = 0, .texture = "quadrants.png", .size = square_40, .scale = {1, 0}}}, nothing},
        {"a negative scale mirrors",
         {{.slot = 0, .texture = "quadrants.png", .size = square_40, .scale = {-1, 1}}},
         {{-10, -10, green}, {10, -10, red}, {-10, 10, white}, {10, 10, blue}, {25, 0, clear_colour}}},
        {"turned 90 degrees counter-clockwise",
         {{.slot = 0, .texture = "quadrants.png", .size = square_40, .rotation_degrees = 90}},
         {{-10, -10, green}, {10, -10, white}, {-10, 10, red}, {10, 10, blue}, {25, 0, clear_colour}}},
        {"turned 90 degrees clockwise",
         {{.slot = 0, .texture = "quadrants.png", .size = square_40, .rotation_degrees = -90}},
         {{-10, -10, blue}, {10, -10, red}, {-10, 10, white}, {10, 10, green}, {0, 25, clear_colour}}},
        {"turned 45 degrees about its centre",
         {{.slot = 0, .texture = "quadrants.png", .size = square_40, .rotation_degrees = 45}},
         // A diamond: its points up, left, down and right, its old corners
         // outside.
         {{0, -18, green},
          {-18, 0, red},
          {0, 18, blue},
          {18, 0, white},
          {17, -17, clear_colour},
          {-17, -17, clear_colour},
          {-17, 17, clear_colour},
          {17, 17, clear_colour}}},
        {"a whole turn and more",
         {{.slot = 0, .texture = "quadrants.png", .size = square_40, .rotation_degrees = 360 + 90}},
         {{-10, -10, green}, {10, -10, white}, {-10, 10, red}, {10, 10, blue}}},
        {"hidden", {{.slot = 0, .texture = "quadrants.png", .size = square_40, .visible = false}}, nothing},
        {"hidden, with one shown beside it",
         {{.slot = 0, .texture = "red.png", .size = square_40, .visible = false},
          {.slot = 1, .texture = "blue.png", .size = square_40, .offset = {30, 0}}},
         {{-10, 0, clear_colour}, {25, 0, blue}, {40, 0, blue}}},
        {"the higher z_order on top, whatever the slot",
         {{.slot = 0, .texture = "red.png", .size = square_40, .z_order = 1},
          {.slot = 1, .texture = "blue.png", .size = square_40, .offset = {20, 0}}},
         {{-10, 0, red}, {10, 0, red}, {30, 0, blue}}},
        {"for equal z_order the later slot on top",
         {{.slot = 0, .texture = "red.png", .size = square_40},
          {.slot = 1, .texture = "blue.png", .size = square_40, .offset = {20, 0}}},
         {{-10, 0, red}, {10, 0, blue}, {30, 0, blue}}},
        {"a negative z_order beneath zero",
         {{.slot = 0, .texture = "blue.png", .size = square_40},
          {.slot = 1, .texture = "red.png", .size = square_40, .z_order = -5, .offset = {20, 0}}},
         {{-10, 0, blue}, {10, 0, blue}, {30, 0, red}}},
        {"the extremes of z_order",
         {{.slot = 0, .texture = "red.png", .size = square_40, .z_order = INT_MAX},
          {.slot = 1, .texture = "blue.png", .size = square_40, .z_order = INT_MIN, .offset = {20, 0}},
          {.slot = 2, .texture = "quadrants.png", .size = square_40, .offset = {10, 0}}},
         {{-10, 0, red}, {10, 0, red}, {25, -10, green}, {25, 10, white}, {35, 0, blue}}},
        {"three stacked, drawn lowest first",
         {{.slot = 2, .texture = "red.png", .size = square_40, .z_order = 2},
          {.slot = 0, .texture = "blue.png", .size = square_40, .z_order = 1, .offset = {15, 0}},
          {.slot = 1, .texture = "quadrants.png", .size = square_40, .offset = {30, 0}}},
         {{5, 0, red}, {25, 0, blue}, {40, 10, white}}},
    };
    // The slots are emptied before each case, since a case may use fewer than the one before.
    // Sprites are placed in the order listed, which in the last case is slot 2, 0, 1, so neither
    // slot nor insertion order can stand in for z_order there.
    for (const Case& c : cases) {
        removeAll();
        for (const Placed& placed : c.sprites) place(placed);
        expectProbes(c.what, c.probes);
        EXPECT_FALSE(pelko::test::windowShown("ERROR")) << c.what;
    }
}

// Changes z_order without a call to Sprites, so the pass has to notice the new order by itself
// when it draws the next frame.
TEST_F(SpritePass, FollowsZOrdersWrittenBetweenFramesAndSpritesThatGo) {
    place({.slot = 0, .texture = "red.png", .size = Vector2{40, 40}});
    place({.slot = 1, .texture = "blue.png", .size = Vector2{40, 40}, .offset = {20, 0}});
    // Red spans -20 to 20 and blue 0 to 40, so 10 pixels right of the centre both cover the pixel.
    const std::vector<Probe> overlap_blue = {{10, 0, blue}};
    expectProbes("equal z_order", overlap_blue);

    // Written straight into the transform, as game code does.
    engine().game_object_pool.get(0).transform.z_order = 1;
    expectProbes("red raised", {{10, 0, red}});
    engine().game_object_pool.get(1).transform.z_order = 2;
    expectProbes("blue raised above it", overlap_blue);

    // Takes away the sprite alone; the slot's transform keeps its z_order of 2 until place() below
    // writes 0 over it. Red still has 1, so it then wins the overlap and blue shows at 30, beyond
    // red's edge.
    engine().sprites.remove(1);
    expectProbes("blue gone", {{10, 0, red}, {30, 0, clear_colour}});
    place({.slot = 1, .texture = "blue.png", .size = Vector2{40, 40}, .offset = {20, 0}});
    expectProbes("blue back, beneath red's z_order", {{10, 0, red}, {30, 0, blue}});
}

// A name that can't be used is refused by setTexture itself, with the window open, and the sprite
// goes on showing its former texture.
TEST_F(SpritePass, TexturesAreCheckedWhenAssignedAndDecodedOnce) {
    place({.slot = 0, .texture = "quadrants.png", .size = Vector2{40, 40}});
    // Compared with a later count and not with a fixed number, since earlier cases may have left
    // textures in the cache. The failed assignments in between must not add an entry either.
    const size_t cached = engine().textures.size();

    struct Case {
        std::string name;
        std::string failure;
    };
    // `failure` is the start of the message; for the file that is no image, the image library's
    // own text follows it.
    const Case cases[] = {
        {"no_such.png", "can't find resource 'no_such.png'"},
        {"", "can't find resource ''"},
        {"not_an_image.txt", "IMGException: "},
    };
    for (const Case& c : cases) {
        try {
            engine().sprites.setTexture(0, c.name);
            ADD_FAILURE() << "'" << c.name << "' was taken";
        } catch (const UsefulException_& failure) {
            // rfind from position 0 can match nowhere but at the start, so a result of 0 means
            // "begins with".
            EXPECT_EQ(failure.message.rfind(c.failure, 0), 0u) << failure.message;
        }
        // The sprite kept what it had.
        expectProbes("after '" + c.name + "'", {{-10, -10, red}, {10, 10, white}});
    }

    place({.slot = 1, .texture = "quadrants.png", .offset = {100, 0}});
    // Read with no frame drawn since the assignment: with the window open the size is known at
    // once.
    EXPECT_EQ(engine().sprites.get(1).size, (Vector2{16, 16})) << "the texture's size";
    EXPECT_EQ(engine().textures.size(), cached) << "one texture for both sprites";

    // Sprite 0 stays in its slot but draws nothing, while sprite 1 keeps the shared texture. The
    // probe at 100 hits sprite 1's exact centre, where the lower right quadrant, white, begins.
    engine().sprites.clearTexture(0);
    expectProbes("no texture", {{-10, -10, clear_colour}, {100, 0, white}});
}

// Bytes the native allocator has handed out and not taken back.
int64_t nativeHeapInUse() {
    // uordblks counts what is in use within malloc's arenas, hblkhd the blocks it got by mmap.
    // Large pixel buffers may come from either, so both are added.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// The bytes of a PNG of `side` x `side` pixels of one colour.
std::string pngOfSide(int side, SDL_Color colour) {
    // RGBA32 means the bytes R, G, B, A in memory order on any byte order of the machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    // Room for the raw pixels and 4096 bytes for the PNG's own structure: 64 + 4096 = 4160 for a
    // side of 4. The memory stream can't grow, so a longer PNG would make the save fail.
    std::vector<char> buffer(static_cast<size_t>(side) * side * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(IMG_SavePNG_RW(surface, rw, 0), 0) << IMG_GetError();
    // The position after writing is the length of the PNG. It has to be read before the stream is
    // closed; the 0 passed to the save above keeps the stream open until then.
    const auto size = static_cast<size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return {buffer.data(), size};
}

// A game that shows each of many images once, one sprite after another:
// the textures no sprite shows any more leave the cache past its bound,
// the least recently used first, and the memory goes with them; a texture
// that a sprite shows stays.
TEST_F(SpritePass, TexturesNoSpriteShowsLeaveTheCacheUnderItsBound) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("pelko-many-images-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const pelko::resources::IdleLimit bound = pelko::game::Sprites::idle_textures;
    // The two cases reach different limits: the large images the one on bytes, the small ones the
    // one on the number of entries.
    const struct {
        const char* what;
        int images, side;
        size_t most_idle;  // of them
    } cases[] = {
        // 256 KB each: 64 MiB is 256 of them.
        {"600 images of 256 x 256", 600, 256, 256},
        // 64 bytes each: the count bounds them.
        {"3000 images of 4 x 4", 3000, 4, bound.entries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One PNG is encoded and written under many names, such as 256-0.png and 256-1.png: the
        // images differ by name alone, which saves encoding 3000 of them.
        const std::string png = pngOfSide(c.side, {0, 0, 255, 255});
        for (int i = 0; i < c.images; ++i)
            std::ofstream(folder / (std::to_string(c.side) + "-" + std::to_string(i) + ".png"), std::ios::binary)
                << png;
        // The folder is switched before the first sprite is placed, so that the names resolve
        // there, and the cache is emptied so that the last case's textures don't count towards the
        // limits.
        pelko::resources::useGameAssets(folder);
        engine().textures.clear();
        // The one shown all along.
        place({.slot = 1, .texture = std::to_string(c.side) + "-0.png", .size = Vector2{40, 40}, .offset = {-100, 0}});
        // Slot 0 starts without a texture, and the baseline is taken after image 0 is loaded for
        // slot 1, so that the growth measured comes from the images shown in turn.
        engine().sprites.add(0);
        const int64_t before = nativeHeapInUse();
        int64_t highest = before;
        // Starts at 1 because slot 1 shows image 0. Each assignment takes slot 0 off the previous
        // image, which no sprite then shows. Limits and heap are checked after each step and not
        // just at the end, so that a passing excess is caught as well.
        for (int i = 1; i < c.images; ++i) {
            // Made at once, the window being open; drawn now and then.
            engine().sprites.setTexture(0, std::to_string(c.side) + "-" + std::to_string(i) + ".png");
            if (i % 50 == 0) pelko::test::frames(1);
            highest = std::max(highest, nativeHeapInUse());
            ASSERT_LE(engine().textures.idleEntries(), c.most_idle) << i;
            ASSERT_LE(engine().textures.idleBytes(), bound.bytes) << i;
        }
        std::printf("%s: native heap %+.1f MB at most, %zu textures cached\n", c.what, (highest - before) / 1e6,
                    engine().textures.size());
        // The idle textures' 64 MiB of pixels and what the driver keeps
        // beside them; all 600 of 256 x 256 take 160 MB.
        EXPECT_LT(highest - before, int64_t{100} << 20);
        // Image 0 was loaded before the others, so a cache that went by age alone would have
        // dropped it first.
        expectProbes("the sprite shown all along", {{-100, 0, blue}});
        // Sprites go before the cache is emptied, so that none is left showing a texture from it.
        removeAll();
        pelko::resources::useGameAssets({});
        engine().textures.clear();
    }
    fs::remove_all(folder);
}

// Whole frames as the screen shows them: a sprite over the whole window lies
// above the clear colour, beneath the UI and beneath the turtle scene, and
// stays drawn, frozen, while "ERROR" is shown, without the turtle.
TEST_F(SpritePass, OnScreenSpritesLieBeneathTheUiAndTheSceneAndFreezeWithErrors) {
    // The offset undoes `centre`: 640 - 800 = -160 and 360 - 450 = -90 put the sprite at (640,
    // 360), the middle of a 1280 x 720 window.
    place({.slot = 0, .texture = "red.png", .size = Vector2{1280, 720}, .offset = {640 - centre.x, 360 - centre.y}});
    SDL_Window* window = engine().main_window.sdl_window;
    // Reads the window as presented, whereas drawFrame() reads the renderer halfway through a
    // frame, before the UI is drawn.
    const auto screen = [window](ImVec2 at) {
        return pelko::test::screenPixel(window, static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // A spot no window covers, and one inside "Debug Options".
    pelko::test::frames(2);
    const ImGuiWindow* debug = pelko::test::findWindow("Debug Options");
    ASSERT_NE(debug, nullptr);
    const ImVec2 open_spot{1200, 680};
    ASSERT_FALSE(debug->Rect().Contains(open_spot));
    // Halfway across the window and 6 pixels above its lower edge.
    const ImVec2 in_debug{debug->Pos.x + debug->Size.x * 0.5f, debug->Pos.y + debug->Size.y - 6};

    EXPECT_TRUE(same(screen(open_spot), red)) << describe(screen(open_spot));
    EXPECT_FALSE(same(screen(in_debug), red)) << "the UI lies over the sprite";

    // The callback runs after the sprite pass and before the UI, which is what puts the turtle
    // above the sprite.
    engine().frame_callback = std::make_shared<std::function<void(double)>>([](double) { drawTutel(engine()); });
    pelko::test::frames(1);
    // Both points must be clear of "Debug Options", or the colours would tell of the UI and not of
    // the scene.
    const ImVec2 shell{300, 330}, corner{495, 495};
    ASSERT_FALSE(debug->Rect().Contains(shell));
    ASSERT_FALSE(debug->Rect().Contains(corner));
    EXPECT_FALSE(same(screen(shell), red)) << "the turtle is drawn after the sprites";
    EXPECT_TRUE(same(screen(corner), red)) << "the turtle's transparent corner shows the sprite";

    // The turtle's callback fails after it drew, once: "ERROR" from the
    // next frame on, with the sprite as it was and no turtle.
    bool failed = false;
    // std::exchange returns the old value: false on the first call, which throws, and true on
    // later ones, which don't. `failed` is a local held by reference, so the callback has to be
    // reset before the test ends.
    engine().frame_callback = std::make_shared<std::function<void(double)>>([&failed](double) {
        drawTutel(engine());
        if (!std::exchange(failed, true)) throw std::string("failure for the sprite test");
    });
    // The first frame draws and fails, the second shows "ERROR".
    pelko::test::frames(2);
    ASSERT_TRUE(pelko::test::windowShown("ERROR"));
    const ImGuiWindow* error = pelko::test::findWindow("ERROR");
    // Checked because "ERROR" lying over a probed point would hide whether the sprite or the
    // turtle is there.
    ASSERT_FALSE(error->Rect().Contains(open_spot));
    ASSERT_FALSE(error->Rect().Contains(shell));
    EXPECT_TRUE(same(screen(open_spot), red)) << "the sprite stays while ERROR is shown: " << describe(screen(open_spot));
    EXPECT_TRUE(same(screen(shell), red)) << "no turtle while ERROR is shown: " << describe(screen(shell));

    pelko::test::frames(1);
    EXPECT_TRUE(same(screen(open_spot), red)) << "still there a frame later";

    engine().frame_callback.reset();
    closeErrorWindow();
    EXPECT_TRUE(same(screen(open_spot), red)) << "there once ERROR is closed";
}

// Sprites that fail to draw, frozen under "ERROR" as in the frame that
// failed, are left out from then on, so that "ERROR" itself is shown.
TEST_F(SpritePass, AFrozenPictureThatFailsToDrawLeavesErrorShown) {
    place({.slot = 0, .texture = "red.png", .size = Vector2{1280, 720}, .offset = {640 - centre.x, 360 - centre.y}});
    // One good frame first, so that the failure below comes from the exchanged texture and not
    // from setting up the sprite.
    pelko::test::frames(1);
    // A texture of another renderer, which SDL refuses to draw.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* foreign = SDL_CreateTexture(other, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_NE(foreign, nullptr) << SDL_GetError();
    // get() hands out a const sprite, and setTexture() takes names, so a texture of another
    // renderer can be put in just by casting the const away.
    auto& sprite = const_cast<pelko::game::Sprite&>(engine().sprites.get(0));
    // The sprite's own texture is kept aside to be put back; `foreign` stays the test's to
    // destroy.
    SDL_Texture* own = std::exchange(sprite.texture, foreign);
    engine().sprites.setVisible(0, true);

    ::testing::internal::CaptureStderr();
    // Several frames, so that the failing frame, the failing frozen picture and "ERROR" without
    // sprites all have their turn. The output is captured to look for the reports.
    pelko::test::frames(4);
    const std::string reports = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("SDLException: "), std::string::npos) << reports;
    EXPECT_TRUE(pelko::test::windowShown("ERROR")) << "ERROR is drawn without the sprites";

    // Put back before "ERROR" is closed, since closing runs frames that draw the sprite again, and
    // before `foreign` is destroyed, so that the sprite isn't left pointing at a dead texture.
    sprite.texture = own;
    engine().sprites.setVisible(0, true);
    closeErrorWindow();
    SDL_Window* window = engine().main_window.sdl_window;
    EXPECT_TRUE(same(pelko::test::screenPixel(window, 1200, 680), red)) << "drawn again once ERROR is closed";
    // The order matters: destroying a renderer destroys its textures too, so the texture goes
    // first, and the software renderer draws into the surface, so the surface goes last.
    SDL_DestroyTexture(foreign);
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(surface);
}

// --- from C#, as a game uses them -------------------------------------------

class SpritesFromCSharp : public SpritePass {
protected:
    void TearDown() override {
        // The engine's own destroy step, as for a game object destroyed from
        // C#: its sprite goes with it.
        auto& pool = engine().game_object_pool;
        // Destroys while walking the pool: the next search starts at slot + 1 and so doesn't
        // depend on the slot just emptied.
        for (uint32_t slot = pool.getNearestUsedIndex(0); slot != pelko::game::GameObjectPool::no_index;
             slot = pool.getNearestUsedIndex(slot + 1))
            engine().destroyGameObject(slot);
        // Comes last because it may run frames to close "ERROR", and the components of game
        // objects still alive would be updated in them.
        SpritePass::TearDown();
    }

    // Looks up `name` in the C# class PelkoSpriteTests.Probe. Callers pass nullptr first, then the
    // method's own arguments; Signature has to fit the C# declaration.
    template <typename Signature>
    static Mono::Method<Signature> probe(const char* name) {
        return {pelko::test::fixtures().getClass("PelkoSpriteTests", "Probe"), name};
    }
    static MonoString* managed(const std::string& text) {
        return pelko::test::newString(mono_domain_get(), text);
    }
    static std::string text(MonoString* managed_text) { return pelko::test::toUtf8(managed_text); }

    // A new game object from C#, with the component `name` attached.
    static MonoObject* create(const std::string& component) {
        return probe<MonoObject*(MonoString*)>("Create")(nullptr, managed(component));
    }
    // Gives the texture's name, the size and whether it is visible, as in "red.png (40, 40) True".
    // Within this fixture the name hides the describe() for colours.
    static std::string describe(MonoObject* object) {
        return text(probe<MonoString*(MonoObject*)>("Describe")(nullptr, object));
    }
    // Returns "ok" or the text of the exception the assignment raised. A null `name` is passed on
    // as a null string and takes the texture away, unlike "", which is refused.
    static std::string setTexture(MonoObject* object, const char* name) {
        return text(probe<MonoString*(MonoObject*, MonoString*)>("SetTexture")(nullptr, object,
                                                                               name ? managed(name) : nullptr));
    }
};

TEST_F(SpritesFromCSharp, AGameObjectsSpriteFollowsWhatItsComponentsDoToTheTransform) {
    create("PelkoSpriteTests.QuarterTurner");
    // Each frame's update pass turns it a quarter before the sprite pass.
    expectProbes("a quarter turn", {{-10, -10, green}, {10, -10, white}, {-10, 10, red}, {10, 10, blue}});
    // No frame may come between these calls: each draws one, and each frame adds a quarter turn,
    // so the fourth is at 360 degrees and upright again.
    expectProbes("half a turn", {{-10, -10, white}, {10, -10, blue}, {-10, 10, green}, {10, 10, red}});
    expectProbes("three quarters", {{-10, -10, blue}, {10, -10, red}, {-10, 10, white}, {10, 10, green}});
    expectProbes("a whole turn", {{-10, -10, red}, {10, -10, green}, {-10, 10, blue}, {10, 10, white}});
}

TEST_F(SpritesFromCSharp, PropertiesAndTheirFailuresReachTheGameAtTheAssignmentAndTheRunGoesOn) {
    // Far more frames than this case runs, so that the component, made to destroy itself, stays
    // alive throughout. Set before the object is created.
    probe<void(int)>("DestroyAfter")(nullptr, 1000000);
    MonoObject* object = create("PelkoSpriteTests.SelfDestroyer");
    EXPECT_EQ(describe(object), "red.png (40, 40) True");
    expectProbes("drawn", {{0, 0, red}, {15, 15, red}, {25, 0, clear_colour}});

    struct Case {
        const char* texture;
        std::string outcome;  // "ok", or the start of the exception's text
        std::string then;     // Describe afterwards
    };
    // The rows run in order on one object, so `then` depends on the rows before: the refused names
    // leave red.png in place, and null removes the texture but not the size. The last row brings
    // red.png back for the probes that follow.
    const Case cases[] = {
        {"no_such.png", "System.ArgumentException: can't find resource 'no_such.png'", "red.png (40, 40) True"},
        {"", "System.ArgumentException: can't find resource ''", "red.png (40, 40) True"},
        {"not_an_image.txt", "System.ArgumentException: IMGException: ", "red.png (40, 40) True"},
        {"blue.png", "ok", "blue.png (40, 40) True"},
        {nullptr, "ok", "<none> (40, 40) True"},
        {"red.png", "ok", "red.png (40, 40) True"},
    };
    for (const Case& c : cases) {
        const std::string name = c.texture ? c.texture : "null";
        const std::string outcome = setTexture(object, c.texture);
        EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << name << ": " << outcome;
        EXPECT_EQ(describe(object), c.then) << name;
        // A frame after each assignment would bring up "ERROR" if the failure had also been left
        // for the engine to report.
        pelko::test::frames(1);
        EXPECT_FALSE(pelko::test::windowShown("ERROR")) << name << ": the failure stayed with the assignment";
    }

    EXPECT_EQ(text(probe<MonoString*(MonoObject*, Mono::Bool)>("SetVisible")(nullptr, object, Mono::Bool(false))),
              "ok");
    EXPECT_EQ(describe(object), "red.png (40, 40) False");
    expectProbes("hidden", {{0, 0, clear_colour}});
    probe<MonoString*(MonoObject*, Mono::Bool)>("SetVisible")(nullptr, object, Mono::Bool(true));
    // 80 x 20 ends 40 pixels to the side and 10 below, so 35 across is inside, while 45 across and
    // 15 down are outside.
    EXPECT_EQ(text(probe<MonoString*(MonoObject*, float, float)>("SetSize")(nullptr, object, 80, 20)), "ok");
    expectProbes("shown, 80 x 20", {{0, 0, red}, {35, 0, red}, {0, 15, clear_colour}, {45, 0, clear_colour}});

    // The message names slot 0 because the pool was empty when the object was created, and the
    // second renderer must leave the first one's sprite as it was.
    EXPECT_EQ(text(probe<MonoString*(MonoObject*)>("AddSpriteRenderer")(nullptr, object)),
              "System.InvalidOperationException: game object in slot 0 has a sprite already");
    expectProbes("the first one still draws", {{0, 0, red}});
}

TEST_F(SpritesFromCSharp, ADestroyedGameObjectsSpriteIsGoneAndItsRendererRefusesUse) {
    // One frame is drawn with the object alive; the update in the second destroys it ahead of that
    // frame's sprite pass, so its sprite is already missing there.
    probe<void(int)>("DestroyAfter")(nullptr, 1);
    MonoObject* object = create("PelkoSpriteTests.SelfDestroyer");
    expectProbes("before", {{0, 0, red}});
    expectProbes("destroyed by its update in this frame", {{0, 0, clear_colour}, {15, 15, clear_colour}});
    EXPECT_EQ(engine().sprites.count(), 0u);

    const std::string disposed = "System.ObjectDisposedException: ";
    // The C# object can still be reached after its game object is destroyed, so using it has to
    // end in an exception and not in touching the slot, which may belong to another by then.
    EXPECT_EQ(describe(object).rfind(disposed, 0), 0u) << describe(object);
    EXPECT_EQ(setTexture(object, "red.png").rfind(disposed, 0), 0u);

    // The slot's next game object starts without a sprite.
    create("Pelko.ExampleComponent");
    // Without this the probe below would prove little: the new object must really have taken slot
    // 0, where the destroyed one's sprite was.
    ASSERT_TRUE(engine().game_object_pool.isIndexUsed(0));
    expectProbes("the slot taken again", {{0, 0, clear_colour}});
}

// The entry component's OnAttached runs before the window opens: the name is
// checked at the assignment, the image decoded when the renderer comes.
TEST_F(SpritesFromCSharp, SpritesSetUpBeforeTheWindowOpensDrawOnceItIsThere) {
    // Earlier cases leave the window open, so it is closed to get back to the state before a
    // renderer exists.
    engine().closeMainWindow();

    MonoObject* entry = create("PelkoSpriteTests.EntryScene");
    // With no renderer the missing file is refused by name, but not_an_image.txt is taken, as its
    // contents aren't decoded yet. For the same reason the size is still (0, 0).
    EXPECT_EQ(text(probe<MonoString*()>("EntrySceneSaw")(nullptr)),
              "no_such.png: can't find resource 'no_such.png'; size before the window: (0, 0); "
              "not_an_image.txt taken; ");

    pelko::test::ensureWindowOpen();
    ::testing::internal::CaptureStderr();
    // In the first frame with a renderer the waiting images are decoded. The bad one is reported
    // here, on stderr and in "ERROR", long after its assignment returned.
    pelko::test::frames(1);
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("Catched exception: IMGException: "), std::string::npos) << reported;
    closeErrorWindow();

    // The entry object's size has gone from (0, 0) to the texture's 16 x 16, and the bad image
    // reported above didn't keep it from getting its texture.
    EXPECT_EQ(describe(entry), "quadrants.png (16, 16) True");
    EXPECT_NE(text(probe<MonoString*()>("EntrySceneSaw")(nullptr)).find("size at Start: (16, 16)"), std::string::npos)
        << "the texture was made before the first update pass";
    expectProbes("the entry scene", {{-4, -4, red}, {4, 4, white}, {-11, 0, clear_colour}});
    EXPECT_FALSE(pelko::test::windowShown("ERROR")) << "reported once, not every frame";
}

}  // namespace
