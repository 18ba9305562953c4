// Textures in a real renderer, and the cache of textures by name.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "common/SDLException.h"
#include "common/UsefulException.h"
#include "registry_support.h"
#include "resources/CacheStorage.h"
#include "resources/MemoryStream.h"
#include "resources/textures.h"
#include "sprite_pixels.h"

namespace pelko::resources {
namespace {

using std::numbers::pi;

// --- the angle ---------------------------------------------------------------

TEST(ToSDLDegrees, TurnsCounterClockwiseRadiansIntoClockwiseDegrees) {
    // The rows fit 180 minus the remainder of (angle + pi) over a full turn, in degrees. For pi /
    // 2 that is 180 - 270 = -90. The remainder keeps the sign of its input, so -3 pi / 2 gives 180
    // + 90 = 270. Half a turn either way sits on the edge of the wrap and must come out as +180.
    const struct {
        double radians;
        double degrees;
        double tolerance;
    } cases[] = {
        {0, 0, 1e-4},  // the float rounding of pi leaves a few millionths
        {pi / 4, -45, 1e-4},
        {pi / 2, -90, 1e-4},
        {pi, 180, 1e-4},
        {3 * pi / 2, 90, 1e-4},
        {2 * pi, 0, 1e-4},
        {-pi / 2, 90, 1e-4},
        {-pi, 180, 1e-4},
        {-3 * pi / 2, 270, 1e-4},  // below -pi one turn is not taken off: the same on screen
        {7 * pi / 4, 45, 1e-4},
        {100 * pi + pi / 4, -45, 1e-2},
        {20000 * pi + pi / 2, -90, 0.5},  // a float holds the angle to about 0.004 rad here
    };
    for (const auto& c : cases) {
        // Rounding to float costs more as the angle grows: near 20000 pi neighbouring floats are
        // 1/256 rad, about 0.22 degrees, apart. The tolerance of a row follows from that.
        const double degrees = toSDLDegrees(static_cast<float>(c.radians));
        EXPECT_NEAR(degrees, c.degrees, c.tolerance) << c.radians << " rad";
    }
    // An angle of zero gives a result near zero but not equal to it, so callers can't compare it
    // with 0 to find an unturned sprite.
    EXPECT_NE(toSDLDegrees(0.0f), 0.0) << "the float pi does not cancel exactly";
}

// --- textures in a real renderer -------------------------------------------

constexpr int window_size = 800;
// The background the pixel helpers rely on: far from the head's colour, so it isn't counted as
// head, and compared exactly by drawnBox, so a change here must reach both the clearing and the
// checks.
const SDL_Color clear{35, 35, 50, 255};

// The embedded sprite's file, byte for byte.
std::string tutelBytes() {
    // Works once the registry is filled, which the fixture does before its first call.
    const Resource& png = getResource("tutel.png");
    // Sized first, as read() writes into the string's existing characters and doesn't grow it.
    std::string bytes(png.size, '\0');
    png.openStream()->read(bytes.data(), static_cast<std::streamsize>(png.size));
    return bytes;
}

// One window and one renderer serve all the tests of the suite, as they are costly to make. What
// is left in the render target and the draw colour carries over from test to test, so a test that
// reads pixels clears the frame first. Textures made in a test are destroyed with it, before the
// renderer goes.
class Renderer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::initRegistryOnce();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("textures", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_size,
                                  window_size, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Made the way the main window makes its own.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        const std::string png = tutelBytes();
        // The reference image is decoded without the Texture class, so a mistake in that class
        // can't hide in the expected values. The suite owns it and deletes it on teardown.
        sprite = new test::Frame(test::decodeSprite(png.data(), png.size()));
    }
    static void TearDownTestSuite() {
        delete sprite;
        // Taken down in the reverse order of creation: the renderer draws into the window, and
        // both need SDL running.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void SetUp() override {
        // A failed assertion in the suite's setup returns early and leaves this pointer null;
        // stopping here keeps the test from using it.
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(sprite->width, 512);
        // The tests dereference the head's position without a check of their own, and this makes
        // that valid. The width check does the same for the 512 they use as a plain number.
        ASSERT_TRUE(test::headCentre(*sprite).has_value());
    }

    // Fills the target but doesn't present it, because the frame is read back before presenting.
    static void clearFrame() {
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer);
    }

    static SDL_Window* window;
    static SDL_Renderer* renderer;
    static test::Frame* sprite;
};
SDL_Window* Renderer::window = nullptr;
SDL_Renderer* Renderer::renderer = nullptr;
test::Frame* Renderer::sprite = nullptr;

TEST_F(Renderer, ATextureFromTheEmbeddedImageHasItsSize) {
    Texture texture(getResource("tutel.png"), renderer);
    EXPECT_EQ(texture.renderer, renderer);
    ASSERT_NE(texture.texture, nullptr);
    EXPECT_EQ(texture.width, 512);
    EXPECT_EQ(texture.height, 512);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(texture.texture.get(), &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_BLEND) << "the transparent background stays transparent";

    Texture copy = texture;
    EXPECT_EQ(copy.texture.get(), texture.texture.get()) << "copies share the one SDL texture";
    // The texture is held by a shared pointer, so it lives until the last copy is gone.
    EXPECT_EQ(texture.texture.use_count(), 2);
}

TEST_F(Renderer, DrawsTheSpriteOnlyInsideItsDestination) {
    Texture texture(getResource("tutel.png"), renderer);
    clearFrame();
    texture.render(SDL_FRect{100, 100, 400, 400});
    const test::Frame frame = test::readFrame(renderer);
    // The checks below take one window unit to be one pixel, which needs an output as large as the
    // window.
    ASSERT_EQ(frame.width, window_size);

    // The box holds the first and last drawn pixel. The rectangle covers 100 up to, but not
    // including, 500, so the last pixel may be 499.
    const auto [left, top, right, bottom] = test::drawnBox(frame, clear);
    EXPECT_GE(left, 100);
    EXPECT_GE(top, 100);
    EXPECT_LT(right, 500);
    EXPECT_LT(bottom, 500);
    EXPECT_GT(bottom - top, 350) << "the sprite fills its rectangle from head to tail";
    // This pixel lies inside the rectangle, so seeing the background there means that the sprite's
    // transparent part was blended, not copied.
    EXPECT_TRUE(test::near(frame.at(102, 102), clear, 0)) << "the corners are transparent";
}

TEST_F(Renderer, PlacesTurnsAndFlipsAsAsked) {
    const SDL_FPoint head = *test::headCentre(*sprite);
    Texture texture(getResource("tutel.png"), renderer);
    const SDL_FRect square{300, 300, 200, 200};
    const SDL_FPoint square_centre{400, 400};

    // Starts from default parameters and lets each case set just what it is about, so the fields
    // left alone test the defaults too.
    const auto params = [](auto fill) {
        SDL_RenderCopyExF_Params p;
        fill(p);
        return p;
    };
    const struct {
        const char* what;
        SDL_RenderCopyExF_Params params;
        // Where the head's centre should end up. By default the turn is about the middle of the
        // rectangle, here (400, 400). A given centre counts from the rectangle's own corner, so
        // {0, 0} means (300, 300) on screen. A quarter turn counter-clockwise takes a point d
        // above the centre to d left of it. The vertical flip mirrors the sprite's y, so 512 - y
        // is scaled instead of y.
        SDL_FPoint expected;
    } cases[] = {
        {"upright", params([&](auto& p) { p.dstrect = square; }),
         test::placeOnScreen(head, 512, 512, square, square_centre, 0)},
        {"a quarter turn counter-clockwise", params([&](auto& p) { p.dstrect = square, p.angle = float(pi / 2); }),
         test::placeOnScreen(head, 512, 512, square, square_centre, pi / 2)},
        {"45 degrees counter-clockwise", params([&](auto& p) { p.dstrect = square, p.angle = float(pi / 4); }),
         test::placeOnScreen(head, 512, 512, square, square_centre, pi / 4)},
        {"45 degrees clockwise", params([&](auto& p) { p.dstrect = square, p.angle = float(-pi / 4); }),
         test::placeOnScreen(head, 512, 512, square, square_centre, -pi / 4)},
        {"turned about the rectangle's corner",
         params([&](auto& p) { p.dstrect = square, p.center = SDL_FPoint{0, 0}, p.angle = float(pi / 2); }),
         test::placeOnScreen(head, 512, 512, square, {300, 300}, pi / 2)},
        {"flipped upside down", params([&](auto& p) { p.dstrect = square, p.flip = SDL_FLIP_VERTICAL; }),
         {head.x * 200 / 512 + 300, (512 - head.y) * 200 / 512 + 300}},
        {"over the whole target", params([](auto&) {}),
         test::placeOnScreen(head, 512, 512, {0, 0, window_size, window_size},
                             {window_size / 2.0f, window_size / 2.0f}, 0)},
    };
    for (const auto& c : cases) {
        // Without this the head drawn by the previous case would still be in the frame and pull
        // the centre towards it.
        clearFrame();
        texture.render(c.params);
        const auto found = test::headCentre(test::readFrame(renderer));
        ASSERT_TRUE(found.has_value()) << c.what;
        // The slack of a few pixels is for scaling and turning, which blend the colours at the
        // head's edge and shift which pixels count.
        EXPECT_LT(test::distance(*found, c.expected), 2.5)
            << c.what << ": head at (" << found->x << ", " << found->y << "), expected (" << c.expected.x << ", "
            << c.expected.y << ")";
    }
}

TEST_F(Renderer, DrawsAPartOfTheImage) {
    Texture texture(getResource("tutel.png"), renderer);
    const SDL_FPoint head = *test::headCentre(*sprite);
    clearFrame();
    // The top half of the sprite, stretched over a 400 x 200 rectangle.
    texture.render(SDL_FRect{0, 0, 400, 200}, SDL_Rect{0, 0, 512, 256});
    const auto found = test::headCentre(test::readFrame(renderer));
    ASSERT_TRUE(found.has_value());
    // The source is 256 rows high, so y is scaled by 200 / 256 and x by 400 / 512; both are
    // 0.78125. The head must lie in the top half for its whole area to be drawn.
    EXPECT_LT(test::distance(*found, {head.x * 400 / 512, head.y * 200 / 256}), 2.5);
}

TEST_F(Renderer, ARenderThatSDLRefusesRaises) {
    SDL_Window* other_window = SDL_CreateWindow("other", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other_window, nullptr);
    SDL_Renderer* other = SDL_CreateRenderer(other_window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(other, nullptr);
    {
        // The inner block ends the texture's life before the second renderer is destroyed, so it
        // doesn't outlive the renderer it points to.
        Texture texture(getResource("tutel.png"), renderer);
        // SDL checks that a texture belongs to the renderer it is drawn with, which makes this a
        // dependable way to have a draw call fail.
        texture.renderer = other;  // not the renderer it was made on
        try {
            texture.render(SDL_FRect{0, 0, 10, 10});
            ADD_FAILURE() << "SDL drew a texture of another renderer";
        } catch (const gui::SDLException_& e) {
            // Searching backwards from position 0 can match just at the start, so this tests for a
            // prefix. The next check wants SDL's own text after it, whose wording isn't fixed
            // here.
            EXPECT_EQ(e.message.rfind("SDLException: ", 0), 0u) << e.message;
            EXPECT_GT(e.message.size(), std::string("SDLException: ").size());
            EXPECT_EQ(e.function, "render");
            EXPECT_EQ(e.file, "src/resources/textures.cpp");
        }
    }
    SDL_DestroyRenderer(other);
    SDL_DestroyWindow(other_window);
}

TEST_F(Renderer, ATextureFromAStreamStartsAtItsCurrentPosition) {
    const std::string png = tutelBytes();
    const std::string junk = "garbage";
    const std::string bytes = junk + png;

    // The stream reads the string in place, so the string has to outlive it.
    MemoryStreamRead stream(bytes.data(), bytes.size());
    stream.seekg(static_cast<std::streamoff>(junk.size()), std::ios_base::beg);
    // The size counts from the current position, not from the start of the stream: after skipping
    // the 7 bytes of junk, what remains is exactly the PNG.
    Texture texture(stream, png.size(), renderer);
    EXPECT_EQ(texture.width, 512);

    MemoryStreamRead from_start(bytes.data(), bytes.size());
    // Read from byte 0 the junk comes first and no image format is recognised, even though a valid
    // PNG follows.
    EXPECT_THROW(Texture(from_start, bytes.size(), renderer), gui::IMGException_);
}

TEST_F(Renderer, ImagesSmallerThanSDLImagesFormatProbesLoad) {
    // SDL_image reads up to 128 bytes for its PCX probe and 4 KB for its SVG
    // probe before it tries the formats that follow, then seeks back.
    const struct {
        const char* what;
        // Binary data is built with its length, since a literal alone would end at its first zero
        // byte.
        std::string bytes;
        int width, height;
    } cases[] = {
        {"a PNG of 71 bytes",
         std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00"
                     "\x00\x00\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78"
                     "\xda\x63\xf8\xcf\xc0\x00\x42\xff\x01\x0f\xf9\x03\xfd\x98\x79\xd7\x00\x00\x00\x00\x00"
                     "\x49\x45\x4e\x44\xae\x42\x60\x82",
                     71),
         2, 1},
        {"an XPM of 3 x 2 pixels", "/* XPM */\nstatic char *dot[] = {\"3 2 1 1\", \"a c #FF0000\", \"aaa\", \"aaa\"};\n", 3,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStreamRead stream(c.bytes.data(), c.bytes.size());
        // A probe that wants more than the data holds leaves the stream at its end and failed. The
        // reader must clear that state before seeking back, or the right format would find nothing
        // to read.
        Texture texture(stream, c.bytes.size(), renderer);
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
    }
}

TEST_F(Renderer, APngThatEndsBeforeIENDIsRefusedBeforeDecoding) {
    const std::string whole = tutelBytes();
    // The signature (8), then IHDR's length and type (8), its data (13) and its CRC (4): a valid
    // beginning of 33 bytes to which each broken tail is added.
    const std::string up_to_ihdr = whole.substr(0, 8 + 8 + 13 + 4);
    // A complete chunk of 4 + 4 + 3 + 4 = 15 bytes, so data that ends with it ends exactly on a
    // chunk boundary and not inside one.
    const std::string text_chunk("\0\0\0\3tEXtk\0v\xcb\x04\xf3\x90", 15);
    // SDL_image's format probes read up to 4 KB; past the end of the data
    // they would leave the stream failed before the PNG loader ever ran.
    const std::string data(8192, 'x');
    // SDL_image alone never returns from the first four.
    const struct {
        const char* what;
        std::string bytes;
        // Whether the image must decode. A length of 0x2032 is 8242, which is 50 more than the
        // 8192 bytes supplied. IEND has no data and takes 12 bytes, so cutting 12 removes just
        // that chunk. Whatever follows IEND is ignored.
        bool loads;
    } cases[] = {
        {"a chunk that claims 2 GB", up_to_ihdr + std::string("\x7f\xff\xff\xfftEXt", 8) + data, false},
        {"a chunk 50 bytes short", up_to_ihdr + std::string("\0\0\x20\x32tEXt", 8) + data, false},
        {"a text chunk and nothing after it", up_to_ihdr + text_chunk, false},
        {"a text chunk and part of a header", up_to_ihdr + text_chunk + "\0\0", false},
        {"cut inside the image data", whole.substr(0, whole.size() / 2), false},
        {"IEND missing", whole.substr(0, whole.size() - 12), false},
        {"bytes after IEND", whole + "trailing bytes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStreamRead stream(c.bytes.data(), c.bytes.size());
        if (c.loads) {
            Texture texture(stream, c.bytes.size(), renderer);
            EXPECT_EQ(texture.width, 512);
            EXPECT_EQ(texture.height, 512);
            continue;
        }
        try {
            Texture texture(stream, c.bytes.size(), renderer);
            ADD_FAILURE() << "decoded a truncated PNG";
        } catch (const gui::IMGException_& e) {
            // The full text is compared because it comes from the check made before decoding, not
            // from SDL_image.
            EXPECT_EQ(e.message, "IMGException: truncated PNG: the data ends before its IEND chunk");
        }
        // A refusal leaves no text in SDL's error state, where a later failure could report it as
        // its own.
        EXPECT_STREQ(SDL_GetError(), "");
    }
}

// A PNG whose IHDR declares `width` x `height` pixels of RGBA, with one
// IDAT of a few zero bytes (far less than the rows it claims) and IEND,
// every CRC right: libpng would start decoding it.
std::string pngDeclaring(uint32_t width, uint32_t height) {
    const auto crc32 = [](const std::string& bytes) {
        // The register starts as all ones and is inverted at the end, as PNG's checksum requires.
        // Each byte is unsigned, so values above 0x7f don't spread their sign into the register.
        uint32_t crc = 0xFFFFFFFFu;
        for (const unsigned char byte : bytes) {
            crc ^= byte;
            // 0 - 1 in unsigned arithmetic is all ones and 0 - 0 is zero, so the polynomial is
            // mixed in exactly when the bit shifted out is set.
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores its numbers with the highest byte first, whatever the machine's own order.
    const auto be32 = [](uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    const auto chunk = [&](const char* type, const std::string& data) {
        const std::string typed = type + data;
        // The length counts the data alone, while the CRC covers the type and the data but not the
        // length.
        return be32(static_cast<uint32_t>(data.size())) + typed + be32(crc32(typed));
    };
    // 8 bits per channel, colour type 6 (RGBA), no interlacing.
    const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    // zlib's stored block of 8 zero bytes.
    const std::string idat("\x78\x01\x01\x08\0\xf7\xff\0\0\0\0\0\0\0\0\0\x08\0\x01", 19);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

TEST_F(Renderer, APngLargerThanTheRendererTakesIsRefusedFromItsHeader) {
    const SDL_Point limit = textureSizeLimit(renderer);
    ASSERT_GE(limit.x, 1024);
    // The limits are signed and the header's fields unsigned; converting before the + 1 keeps the
    // sum in the header's type.
    const auto side = [](int pixels) { return static_cast<uint32_t>(pixels); };
    // The first would crash libpng in its decoding: its pixels pass 2 GiB.
    const struct {
        // 23171 is the smallest square side that passes 2 GiB at 4 bytes a pixel: 23171 x 23171 x
        // 4 = 2147580964, against 2147483648. The next two pass the limit by one pixel on one side
        // each. The last would turn into -1 if a side were stored as a signed int, and slip under
        // the limit.
        uint32_t width, height;
    } cases[] = {{23171, 23171}, {side(limit.x) + 1, 1}, {1, side(limit.y) + 1}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string png = pngDeclaring(c.width, c.height);
        MemoryStreamRead stream(png.data(), png.size());
        try {
            Texture texture(stream, png.size(), renderer);
            ADD_FAILURE() << "an image beyond the renderer's limit became a texture";
        } catch (const gui::IMGException_& e) {
            // Both sides are printed as the header declares them, so the unsigned values must
            // reach the message unchanged.
            EXPECT_EQ(e.message, "IMGException: the image is " + std::to_string(c.width) + " x " +
                                     std::to_string(c.height) + " pixels: the renderer takes textures of at most " +
                                     std::to_string(limit.x) + " x " + std::to_string(limit.y));
        }
        EXPECT_STREQ(SDL_GetError(), "");
    }
    // Within the limit the header lets it through to libpng, which finds
    // the data too short for its rows.
    const std::string small = pngDeclaring(64, 64);
    MemoryStreamRead stream(small.data(), small.size());
    // Either outcome is accepted here, a texture or an error from the decoder; what counts is that
    // the size isn't given as the reason.
    try {
        Texture texture(stream, small.size(), renderer);
    } catch (const gui::IMGException_& e) {
        EXPECT_EQ(e.message.find("the image is"), std::string::npos) << e.message;
    }
}

TEST(ImageSizeRefusal, SaysWhichLimitAnImagePasses) {
    const struct {
        uint32_t width, height;
        SDL_Point limit;
        // Empty when the image is accepted. The sides are compared with the limit first, then the
        // decoded size at 4 bytes a pixel. 16384 x 16385 takes 1024.06 MiB, shown rounded up as
        // 1025, so that the message doesn't say 1024 is more than 1024. 32768 x 8192 takes exactly
        // 1024 MiB and passes: both limits are inclusive.
        const char* refusal;
    } cases[] = {
        {16384, 16384, {16384, 16384}, ""},
        {16385, 16, {16384, 16384}, "the image is 16385 x 16 pixels: the renderer takes textures of at most 16384 x 16384"},
        {16, 8193, {16384, 8192}, "the image is 16 x 8193 pixels: the renderer takes textures of at most 16384 x 8192"},
        // A renderer that takes more than 16384 pixels a side still gets no
        // image of more than 1 GiB.
        {16384, 16385, {32768, 32768},
         "the image is 16384 x 16385 pixels: decoded it would take 1025 MiB, more than the 1024 MiB an image may take"},
        {32768, 32768, {32768, 32768},
         "the image is 32768 x 32768 pixels: decoded it would take 4096 MiB, more than the 1024 MiB an image may take"},
        {32768, 8192, {32768, 32768}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageSizeRefusal(c.width, c.height, c.limit), c.refusal) << c.width << " x " << c.height;
}

// --- the cache -------------------------------------------------------------

TEST_F(Renderer, TheCacheBuildsATextureOncePerName) {
    CacheStorage<Texture> cache;
    Texture& first = cache.getOrCreate("tutel.png", renderer);
    Texture& second = cache.getOrCreate("tutel.png", renderer);
    // The same address: the second call returns the stored texture instead of building another.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.texture.use_count(), 1) << "the cache holds the one copy";
    EXPECT_EQ(cache.size(), 1u);
    // Destroys the stored texture, so the references obtained above dangle from here on and must
    // not be used.
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(Renderer, ANonImageRaisesCachesNothingAndIsTriedAgain) {
    CacheStorage<Texture> cache;
    // The second round shows that a failure isn't remembered: the same name goes through the
    // constructor again and fails in the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // The name is embedded, so the lookup succeeds and the failure comes from decoding.
            // The misspelt name further down fails earlier, in the lookup, with another exception
            // type.
            cache.getOrCreate("fonts/DroidSans.ttf", renderer);
            ADD_FAILURE() << "a font became a texture";
        } catch (const gui::IMGException_& e) {
            EXPECT_EQ(e.message.rfind("IMGException: ", 0), 0u) << e.message;
            EXPECT_GT(e.message.size(), std::string("IMGException: ").size()) << "SDL_image's own text follows";
            EXPECT_EQ(e.function, "Texture") << "built again, not a remembered failure";
            EXPECT_EQ(e.file, "src/resources/textures.cpp");
        }
        // SDL_image's text has been moved into the exception and SDL's own error state is empty
        // again.
        EXPECT_STREQ(SDL_GetError(), "");
        // An entry must be added after its texture is built, or a throwing constructor would leave
        // a useless one behind.
        EXPECT_EQ(cache.size(), 0u);
    }
    try {
        cache.getOrCreate("tutel.PNG", renderer);
        ADD_FAILURE() << "found a name that is not embedded";
    } catch (const UsefulException_& e) {
        EXPECT_EQ(e.message, "can't find resource 'tutel.PNG'");
    }
    EXPECT_EQ(cache.size(), 0u);
    // The failures before leave the cache usable, and a valid name still loads.
    EXPECT_EQ(cache.getOrCreate("tutel.png", renderer).width, 512);
}

}  // namespace
}  // namespace pelko::resources
