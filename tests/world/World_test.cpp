// The game's world from C#, in the engine's real window: the camera, HUD
// sprites in screen space, children following their parents, the clear
// colour and a letterboxed logical size, read back from the renderer after
// the sprite pass; and names, lookups, destroy order, the clock's scale and
// the scene's restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "support/Colours.h"
#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace {

// Drives one running engine from two sides: C# probe methods change the world as a game would, and
// the tests then read back pixels, engine fields or text that the probes return. Probes that can
// be refused answer "ok" or the exception's type and message, so a refusal is compared as a
// string. Changes to the picture show once a frame has run, which drawFrame does before it hands
// over the pixels. The engine and its window outlive the single test, so the fixture empties the
// world before and after each one.
pelko::Engine& engine() { return pelko::test::engine(); }

// Built with the program's other globals, so the assembly with the probes is named before a test
// asks for it.
const pelko::test::RegisterEngineSetup setup({.fixtures = "WorldFixtures.dll"});

using namespace pelko::test::colours;

constexpr SDL_Color black{0, 0, 0, 255};
// The window's size and centre as the host opens it.
constexpr int window_width = 1280;
constexpr int window_height = 720;
constexpr int middle_x = window_width / 2;
constexpr int middle_y = window_height / 2;

// The whole frame as the sprite pass left it.
struct Frame {
    // Row by row from the top left, window_width pixels to a row. Coordinates aren't checked, so
    // they must lie inside the window.
    std::vector<SDL_Color> pixels;

    SDL_Color at(int x, int y) const { return pixels[static_cast<size_t>(y * window_width + x)]; }

    // The bounds of what differs from `background` within `area`; w 0 for
    // nothing.
    SDL_Rect drawn(SDL_Rect area, SDL_Color background = clear_colour) const {
        // Starting inside out lets the first differing pixel set all four bounds. If none is
        // found, left stays greater than right, which is the test for an empty result below.
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                if (!same(at(x, y), background, 24)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (left > right) return {};
        // Both bounds are included, hence the + 1: a sprite over columns 90 to 109 is 20 wide.
        return {left, top, right - left + 1, bottom - top + 1};
    }
};

Frame drawFrame() {
    Frame frame{std::vector<SDL_Color>(static_cast<size_t>(window_width * window_height))};
    bool read = false;
    // Reads the pixels from within the frame, through references to the two locals above.
    engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
        std::vector<Uint32> raw(frame.pixels.size());
        const SDL_Rect all{0, 0, window_width, window_height};
        // The last argument is the length of a row in bytes, four for each pixel.
        SDL_RenderReadPixels(engine().main_window.sdl_renderer, &all, SDL_PIXELFORMAT_RGBA8888, raw.data(),
                             window_width * 4);
        // RGBA8888 packs red into the highest byte of the 32-bit value and alpha into the lowest.
        // Alpha is replaced by 255 so that comparisons depend on the colour alone.
        for (size_t i = 0; i < raw.size(); ++i)
            frame.pixels[i] = {static_cast<Uint8>(raw[i] >> 24), static_cast<Uint8>(raw[i] >> 16),
                               static_cast<Uint8>(raw[i] >> 8), 255};
        read = true;
    });
    pelko::test::frames(1);
    // The callback refers to locals of this function, so it must be gone before they are; a later
    // frame would otherwise write through dead references.
    engine().frame_callback.reset();
    // Without the callback the pixels would all still be zero, and colour checks would fail with a
    // misleading message.
    EXPECT_TRUE(read) << "the frame failed and never reached the callback";
    return frame;
}

// A square around a point, for drawn().
SDL_Rect around(int x, int y, int half) { return {x - half, y - half, 2 * half, 2 * half}; }

// Fixture for tests that share one engine. Whatever a test changes beyond what TearDown puts back,
// such as the window's size or vsync, it has to restore itself.
class World : public ::testing::Test {
protected:
    void SetUp() override {
        pelko::test::ensureWindowOpen();
        removeAll();
    }
    // Objects go first, then the settings a test may have changed. The logical size is cleared
    // besides the camera's reset, and the clock's scale returns to 1 so that the next test's
    // frames advance game time in full.
    void TearDown() override {
        removeAll();
        engine().frame_callback.reset();
        engine().world.camera.reset();
        engine().world.camera.setLogicalSize(0, 0);
        engine().game_clock.scale = 1.0;
        engine().main_window.clear_color = default_clear;
        // An error window left open would still be showing in the next test, so it is closed by
        // its own button, with a frame afterwards for the click to take effect.
        if (pelko::test::windowShown("ERROR")) {
            pelko::test::frames(2);
            pelko::test::click(pelko::test::closeButtonOf("ERROR"));
            pelko::test::frames(1);
        }
    }

    static void removeAll() {
        probe<void()>("DestroyAllQuietly")(nullptr);
        // A restart is carried out in a later frame. One still pending here would run in the next
        // test and wipe out its objects.
        engine().world.restart_requested = false;
    }

    // Finds a method of the C# class Probe by name. Signature lists the managed method's
    // parameters and has to match them; the nullptr that leads each call is not one of them.
    template <typename Signature>
    static Mono::Method<Signature> probe(const char* name) {
        return {pelko::test::fixtures().getClass("PelkoWorldTests", "Probe"), name};
    }
    // Takes a std::string rather than a C string so that text with a zero character inside keeps
    // its full length, as the SetName test needs.
    static MonoString* managed(const std::string& string) { return pelko::test::newString(mono_domain_get(), string); }
    static std::string str(MonoString* string) { return pelko::test::toUtf8(string); }

    // The position is the sprite's centre: size 20 at (100, 100) covers 90 to 109 on both axes.
    static MonoObject* sprite(const char* texture, float size, float x, float y) {
        return probe<MonoObject*(MonoString*, float, float, float)>("Sprite")(nullptr, managed(texture), size, x, y);
    }
    static MonoObject* named(const char* name) {
        return probe<MonoObject*(MonoString*)>("Named")(nullptr, managed(name));
    }
    static std::string call(const char* name) { return str(probe<MonoString*()>(name)(nullptr)); }
    static std::string call(const char* name, MonoObject* object) {
        return str(probe<MonoString*(MonoObject*)>(name)(nullptr, object));
    }
    static std::string call(const char* name, float x, float y) {
        return str(probe<MonoString*(float, float)>(name)(nullptr, x, y));
    }
    // Has a name of its own because an overload of call() taking ints would also catch calls like
    // call("SetCameraPosition", 100, 100), whose literals are ints while the probe takes floats.
    static std::string callInts(const char* name, int x, int y) {
        return str(probe<MonoString*(int, int)>(name)(nullptr, x, y));
    }
    // A null parent lets the child go.
    static std::string setParent(MonoObject* child, MonoObject* parent) {
        return str(probe<MonoString*(MonoObject*, MonoObject*)>("SetParent")(nullptr, child, parent));
    }
    static std::string move(MonoObject* object, float x, float y) {
        return str(probe<MonoString*(MonoObject*, float, float)>("Move")(nullptr, object, x, y));
    }

    // Taken from a freshly made MainWindow, so TearDown restores the real default without
    // repeating its value here.
    static inline const ImVec4 default_clear = pelko::gui::MainWindow{}.clear_color;
};

// --- the camera -------------------------------------------------------------

TEST_F(World, ByDefaultTheCameraFollowsTheWindowAndWorldPointsAreWindowPixels) {
    sprite("red.png", 20, 100, 100);
    // A following camera stands at the window's centre with zoom 1, so both maps return what they
    // are given, fractions and points outside the window included.
    EXPECT_EQ(call("DescribeCamera"), "(640, 360) zoom 1 turned 0 following");
    EXPECT_EQ(call("ScreenToWorld", 12.5f, 700), "(12.5, 700)");
    EXPECT_EQ(call("WorldToScreen", -3, 4), "(-3, 4)");
    const Frame frame = drawFrame();
    EXPECT_TRUE(same(frame.at(100, 100), red)) << describe(frame.at(100, 100));
    EXPECT_EQ(frame.drawn(around(100, 100, 30)).w, 20);
}

TEST_F(World, TheCameraMovesZoomsAndTurnsTheWorldAboutTheWindowsCentre) {
    // quadrants.png: red top left, green top right, blue bottom left, white
    // bottom right.
    sprite("quadrants.png", 40, 100, 100);
    sprite("red.png", 20, 160, 100);

    ASSERT_EQ(call("SetCameraPosition", 100, 100), "ok");
    EXPECT_EQ(call("DescribeCamera"), "(100, 100) zoom 1 turned 0 taken");
    Frame frame = drawFrame();
    // 10 pixels up and left of the centre lies within the red quadrant of the 40 pixel sprite,
    // whose middle is the camera's point.
    EXPECT_TRUE(same(frame.at(middle_x - 10, middle_y - 10), red)) << "the camera's point at the centre";
    EXPECT_TRUE(same(frame.at(middle_x + 60, middle_y), red)) << describe(frame.at(middle_x + 60, middle_y));
    EXPECT_TRUE(same(frame.at(100, 100), clear_colour)) << "no longer at its window pixel";

    ASSERT_EQ(str(probe<MonoString*(float)>("SetCameraZoom")(nullptr, 2.0f)), "ok");
    frame = drawFrame();
    // The box ends 50 pixels from the centre, so it leaves out the red sprite, which now covers
    // 100 to 139 pixels to the right.
    EXPECT_EQ(frame.drawn(around(middle_x, middle_y, 50)).w, 80) << "twice as large about the centre";
    EXPECT_TRUE(same(frame.at(middle_x + 120, middle_y), red)) << "60 world units out, 120 pixels";
    // (160 - 100) * 2 + 640 = 760, and the y of the camera's point stays at 360.
    EXPECT_EQ(call("WorldToScreen", 160, 100), "(760, 360)");
    EXPECT_EQ(call("ScreenToWorld", 760, 360), "(160, 100)");

    // Back to zoom 1, so that the checks below show the turn alone.
    ASSERT_EQ(str(probe<MonoString*(float)>("SetCameraZoom")(nullptr, 1.0f)), "ok");
    ASSERT_EQ(str(probe<MonoString*(double)>("SetCameraRotation")(nullptr, 90.0)), "ok");
    frame = drawFrame();
    // A camera turned counter-clockwise shows the world turned clockwise:
    // the top left quadrant comes to the top right, and what lay to the
    // right of the centre lies below it.
    EXPECT_TRUE(same(frame.at(middle_x + 10, middle_y - 10), red)) << describe(frame.at(middle_x + 10, middle_y - 10));
    EXPECT_TRUE(same(frame.at(middle_x - 10, middle_y - 10), blue)) << describe(frame.at(middle_x - 10, middle_y - 10));
    EXPECT_TRUE(same(frame.at(middle_x, middle_y + 60), red)) << describe(frame.at(middle_x, middle_y + 60));
    // The 60 units to the right of the camera's point now lead downwards: 360 + 60 = 420.
    EXPECT_EQ(call("WorldToScreen", 160, 100), "(640, 420)");
    EXPECT_EQ(call("ScreenToWorld", 640, 420), "(160, 100)");

    probe<void()>("ResetCamera")(nullptr);
    EXPECT_EQ(call("DescribeCamera"), "(640, 360) zoom 1 turned 0 following");
    EXPECT_TRUE(same(drawFrame().at(160, 100), red));
}

TEST_F(World, BadCameraWindowAndClockValuesAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<std::string()> set;
        const char* refusal;
    };
    // Each helper returns a function, so building the table changes nothing and the loop makes the
    // calls one by one. The value is captured by copy because the outer lambda's parameter is gone
    // by then.
    const auto zoom = [](float value) { return [value] { return str(probe<MonoString*(float)>("SetCameraZoom")(nullptr, value)); }; };
    const auto scale = [](float value) { return [value] { return str(probe<MonoString*(float)>("SetTimeScale")(nullptr, value)); }; };
    const Case cases[] = {
        {"zoom 0", zoom(0.0f), "System.ArgumentOutOfRangeException"},
        {"negative zoom", zoom(-2.0f), "System.ArgumentOutOfRangeException"},
        {"NaN zoom", zoom(NAN), "System.ArgumentOutOfRangeException"},
        {"infinite zoom", zoom(INFINITY), "System.ArgumentOutOfRangeException"},
        {"NaN position", [] { return call("SetCameraPosition", NAN, 3); }, "System.ArgumentException"},
        {"infinite position", [] { return call("SetCameraPosition", 3, -INFINITY); }, "System.ArgumentException"},
        {"NaN turn", [] { return str(probe<MonoString*(double)>("SetCameraRotation")(nullptr, NAN)); },
         "System.ArgumentException"},
        {"logical width 0 alone", [] { return callInts("SetLogicalSize", 0, 200); }, "System.ArgumentOutOfRangeException"},
        {"negative logical size", [] { return callInts("SetLogicalSize", -320, -200); },
         "System.ArgumentOutOfRangeException"},
        {"huge logical size", [] { return callInts("SetLogicalSize", 20000, 200); }, "System.ArgumentOutOfRangeException"},
        {"window width 0", [] { return callInts("SetWindowSize", 0, 200); }, "System.ArgumentOutOfRangeException"},
        {"negative window height", [] { return callInts("SetWindowSize", 200, -1); }, "System.ArgumentOutOfRangeException"},
        {"negative time scale", scale(-0.5f), "System.ArgumentOutOfRangeException"},
        {"NaN time scale", scale(NAN), "System.ArgumentOutOfRangeException"},
        {"infinite time scale", scale(INFINITY), "System.ArgumentOutOfRangeException"},
    };
    for (const Case& c : cases) {
        const std::string outcome = c.set();
        // Searching backwards from position 0 finds only a match at the very start. The ": " makes
        // sure that the whole type name was compared.
        EXPECT_EQ(outcome.rfind(std::string(c.refusal) + ": ", 0), 0u) << c.what << ": " << outcome;
        // All three states are read after every refusal, whichever setter was called. "following"
        // matters here: a refused value must not take the camera over either.
        EXPECT_EQ(call("DescribeCamera"), "(640, 360) zoom 1 turned 0 following") << c.what;
        EXPECT_EQ(call("ScreenSize"), "1280 x 720") << c.what;
        // The space after the 1 keeps a scale such as 1.5 from passing.
        EXPECT_EQ(call("DescribeTime").rfind("scale 1 ", 0), 0u) << c.what;
    }
    // The refused value is named in the message.
    EXPECT_NE(call("SetCameraPosition", NAN, 3).find("NaN"), std::string::npos);
    EXPECT_NE(callInts("SetLogicalSize", -320, -200).find("-320"), std::string::npos);
}

// --- screen space -----------------------------------------------------------

TEST_F(World, AScreenSpaceSpriteStaysPutWhileTheCameraMovesZoomsAndTurns) {
    MonoObject* hud = sprite("blue.png", 20, 300, 200);
    ASSERT_EQ(str(probe<MonoString*(MonoObject*, Mono::Bool)>("SetScreenSpace")(nullptr, hud, Mono::Bool(true))), "ok");
    // 30 units right of where the camera will stand. Zoomed and turned, that becomes about 52
    // pixels right of the centre and 30 below it.
    sprite("red.png", 20, middle_x + 130, middle_y);

    ASSERT_EQ(call("SetCameraPosition", middle_x + 100, middle_y), "ok");
    ASSERT_EQ(str(probe<MonoString*(float)>("SetCameraZoom")(nullptr, 2.0f)), "ok");
    ASSERT_EQ(str(probe<MonoString*(double)>("SetCameraRotation")(nullptr, 30.0)), "ok");
    const Frame frame = drawFrame();
    EXPECT_TRUE(same(frame.at(300, 200), blue)) << describe(frame.at(300, 200));
    EXPECT_EQ(frame.drawn(around(300, 200, 15)).w, 20) << "unzoomed";
    EXPECT_TRUE(same(frame.at(middle_x + 130, middle_y), clear_colour)) << "the world sprite moved with the view";
    // The expected pixel comes from the camera's own map instead of a number written here, which
    // ties the drawing to WorldToScreen. The result has fractions, so it is rounded before the
    // pixel is read.
    const std::string seen = call("WorldToScreen", middle_x + 130, middle_y);
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(seen.c_str(), "(%f, %f)", &x, &y), 2) << seen;
    EXPECT_TRUE(same(frame.at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))), red))
        << "where the camera shows it, " << seen;
}

TEST_F(World, AScreenSpaceTextStaysPutWhileAWorldTextMovesWithTheCamera) {
    const auto text = probe<MonoObject*(MonoString*, float, float, Mono::Bool)>("Text");
    text(nullptr, managed("Score"), 100, 100, Mono::Bool(true));
    text(nullptr, managed("World"), 100, 300, Mono::Bool(false));
    const Frame before = drawFrame();
    const SDL_Rect hud = before.drawn({50, 50, 300, 100});
    const SDL_Rect world = before.drawn({50, 250, 300, 100});
    // Makes sure that text was drawn at all. Two empty rectangles would agree in x and w, and the
    // comparisons for the HUD would pass without showing anything.
    ASSERT_GT(hud.w, 30);
    ASSERT_GT(world.w, 30);

    ASSERT_EQ(call("SetCameraPosition", middle_x + 40, middle_y), "ok");
    const Frame after = drawFrame();
    const SDL_Rect hud_after = after.drawn({50, 50, 300, 100});
    EXPECT_EQ(hud_after.x, hud.x);
    EXPECT_EQ(hud_after.w, hud.w);
    // The search starts at 0 rather than 50 because the text has moved 40 pixels left and may
    // begin outside the first box. drawn() gives window coordinates, so the two x values can still
    // be compared.
    EXPECT_EQ(after.drawn({0, 250, 400, 100}).x, world.x - 40) << "the world's text went left with the view";
}

// --- parents and children ---------------------------------------------------

TEST_F(World, AChildFollowsItsParentsMoveTurnAndScale) {
    MonoObject* parent = sprite("red.png", 20, 400, 300);
    MonoObject* child = sprite("blue.png", 20, 460, 300);
    ASSERT_EQ(setParent(child, parent), "ok");
    // The world values stand before the slash and the local ones after it, each as position, turn
    // and scale. Linking turns (460, 300) into the offset (60, 0) from the parent.
    EXPECT_EQ(call("DescribeTransform", child), "(460, 300) 0 (1, 1) / (60, 0) 0 (1, 1)") << "stays where it was";

    ASSERT_EQ(move(parent, 400, 350), "ok");
    Frame frame = drawFrame();
    EXPECT_TRUE(same(frame.at(460, 350), blue)) << describe(frame.at(460, 350));
    EXPECT_TRUE(same(frame.at(460, 300), clear_colour));

    // The offset (60, 0) becomes (0, -60), so the child stands at 350 - 60 = 290 and takes on the
    // parent's 90 degrees.
    ASSERT_EQ(str(probe<MonoString*(MonoObject*, double)>("Turn")(nullptr, parent, 90.0)), "ok");
    frame = drawFrame();
    EXPECT_TRUE(same(frame.at(400, 290), blue)) << "counter-clockwise: to the right is up now, "
                                                << describe(frame.at(400, 290));
    EXPECT_EQ(call("DescribeTransform", child), "(400, 290) 90 (1, 1) / (60, 0) 0 (1, 1)");

    // The parent's scale stretches the distance as well as the child: 60 * 2 = 120 above the
    // parent gives 350 - 120 = 230.
    ASSERT_EQ(str(probe<MonoString*(MonoObject*, float, float)>("Scale")(nullptr, parent, 2, 2)), "ok");
    frame = drawFrame();
    EXPECT_TRUE(same(frame.at(400, 230), blue)) << describe(frame.at(400, 230));
    EXPECT_EQ(frame.drawn(around(400, 230, 30)).w, 40) << "the child is scaled with it";

    // A world position set on the child is where it goes, and its local
    // values follow; the parent moving on carries it from there.
    ASSERT_EQ(move(child, 500, 350), "ok");
    // The child is 100 to the right of its parent. Undoing the quarter turn makes that (0, 100),
    // and undoing the scale of 2 makes it (0, 50).
    EXPECT_EQ(call("DescribeTransform", child), "(500, 350) 90 (2, 2) / (0, 50) 0 (1, 1)");
    ASSERT_EQ(move(parent, 300, 350), "ok");
    EXPECT_EQ(call("DescribeTransform", child), "(400, 350) 90 (2, 2) / (0, 50) 0 (1, 1)");
    // Local values set directly.
    ASSERT_EQ(str(probe<MonoString*(MonoObject*, float, float, double, float, float)>("SetLocal")(
                  nullptr, child, 10, 0, 45, 0.5f, 0.5f)),
              "ok");
    // (10, 0) doubled and turned is (0, -20), from the parent at (300, 350). The turns add up to
    // 135, and 2 * 0.5 leaves a scale of 1.
    EXPECT_EQ(call("DescribeTransform", child), "(300, 330) 135 (1, 1) / (10, 0) 45 (0.5, 0.5)");
    // Let go, the child stays where it is.
    ASSERT_EQ(setParent(child, nullptr), "ok");
    // Without a parent the local values are the world values, so both halves read the same.
    EXPECT_EQ(call("DescribeTransform", child), "(300, 330) 135 (1, 1) / (300, 330) 135 (1, 1)");
    ASSERT_EQ(move(parent, 0, 0), "ok");
    EXPECT_EQ(call("DescribeTransform", child), "(300, 330) 135 (1, 1) / (300, 330) 135 (1, 1)");
}

TEST_F(World, DestroyingAParentDestroysItsChildrenFirstAndNoObjectIsItsOwnAncestor) {
    MonoObject* a = named("a");
    MonoObject* b = named("b");
    MonoObject* c = named("c");
    MonoObject* d = named("d");
    ASSERT_EQ(setParent(b, a), "ok");
    ASSERT_EQ(setParent(c, a), "ok");
    ASSERT_EQ(setParent(d, b), "ok");
    EXPECT_EQ(call("DescribeFamily", a), "none: b, c");
    EXPECT_EQ(call("DescribeFamily", d), "b: ");

    // The object itself, its child and its grandchild, so the check has to look further than one
    // level.
    for (MonoObject* ancestor_of_itself : {a, b, d}) {
        const std::string refused = setParent(a, ancestor_of_itself);
        EXPECT_EQ(refused.rfind("System.InvalidOperationException: GameObject ", 0), 0u) << refused;
        EXPECT_NE(refused.find("its own ancestor"), std::string::npos) << refused;
    }
    EXPECT_EQ(call("DescribeFamily", a), "none: b, c") << "refused, nothing changed";
    EXPECT_EQ(call("DescribeFamily", b), "a: d");

    EXPECT_EQ(call("Destroy", a), "ok");
    // Each child's own family ends before the next sibling does, and the parent comes last: d
    // before b, then c, then a.
    EXPECT_EQ(call("DestroyedLog"), "d, b, c, a");
    for (MonoObject* object : {a, b, c, d}) EXPECT_TRUE(probe<Mono::Bool(MonoObject*)>("IsDestroyed")(nullptr, object));
    // The world was empty, so the four objects took slots 0 to 3. Links that stayed behind would
    // attach the next object in the slot to a family it never joined.
    for (uint32_t slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(engine().game_object_pool.isIndexUsed(slot)) << slot;
        EXPECT_EQ(engine().world.hierarchy.parentOf(slot), pelko::world::Hierarchy::none) << slot;
        EXPECT_EQ(engine().world.hierarchy.firstChildOf(slot), pelko::world::Hierarchy::none) << slot;
    }

    // A child destroyed alone leaves its parent's children.
    MonoObject* e = named("e");
    MonoObject* f = named("f");
    ASSERT_EQ(setParent(f, e), "ok");
    EXPECT_EQ(call("Destroy", f), "ok");
    EXPECT_EQ(call("DescribeFamily", e), "none: ");
    EXPECT_EQ(setParent(e, f).rfind("System.ObjectDisposedException", 0), 0u) << "a destroyed parent";
}

// --- names and lookups ------------------------------------------------------

TEST_F(World, NamesFindFindAllAndDestroyAll) {
    MonoObject* first = named("ship");
    named("rock");
    MonoObject* second = named("ship");
    // Two objects bear this name, and the one created first is returned. Once it is destroyed, the
    // same search has to give the second.
    EXPECT_EQ(probe<MonoObject*(MonoString*)>("Find")(nullptr, managed("ship")), first);
    EXPECT_EQ(probe<MonoObject*(MonoString*)>("Find")(nullptr, managed("Ship")), nullptr) << "case counts";
    EXPECT_EQ(probe<MonoObject*(MonoString*)>("Find")(nullptr, managed("")), nullptr) << "only objects named ''";
    EXPECT_EQ(call("FindAllRecorders"), "ship, rock, ship");
    EXPECT_EQ(engine().world.names.of(0), "ship") << "kept with the slot, for the inspector";

    EXPECT_EQ(call("Destroy", first), "ok");
    EXPECT_EQ(probe<MonoObject*(MonoString*)>("Find")(nullptr, managed("ship")), second);
    // The name goes with the object, so the slot's next user doesn't start with it.
    EXPECT_EQ(engine().world.names.of(0), "");
    EXPECT_EQ(str(probe<MonoString*(MonoObject*, MonoString*)>("SetName")(nullptr, second, nullptr))
                  .rfind("System.ArgumentNullException", 0),
              0u);
    // The length of 3 is needed; without it the string would end at the zero character and "a"
    // would be a valid name.
    EXPECT_EQ(str(probe<MonoString*(MonoObject*, MonoString*)>("SetName")(nullptr, second, managed(std::string("a\0b", 3))))
                  .rfind("System.ArgumentException", 0),
              0u);
    EXPECT_EQ(str(probe<MonoString*(MonoObject*, MonoString*)>("SetName")(nullptr, first, managed("x")))
                  .rfind("System.ObjectDisposedException", 0),
              0u);
    // Reading the log also empties it. This drops the entry for the first ship, so that the log
    // below lists only what DestroyAll ended.
    call("DestroyedLog");

    EXPECT_EQ(call("DestroyAll"), "ok");
    EXPECT_EQ(call("DestroyedLog"), "rock, ship");
    EXPECT_EQ(engine().game_object_pool.begin(), engine().game_object_pool.end());
    EXPECT_EQ(call("FindAllRecorders"), "");
}

TEST_F(World, SceneReloadEndsEveryObjectAndStartsTheEntryAfreshBeforeTheNextFrame) {
    named("one");
    MonoObject* two = named("two");
    // The link makes the order visible: the child "two" has to end before "one", although it was
    // created later.
    ASSERT_EQ(setParent(two, probe<MonoObject*(MonoString*)>("Find")(nullptr, managed("one"))), "ok");
    ASSERT_EQ(call("SetCameraPosition", 5, 5), "ok");
    ASSERT_EQ(str(probe<MonoString*(float)>("SetTimeScale")(nullptr, 0.25f)), "ok");
    probe<void()>("ReloadScene")(nullptr);
    EXPECT_EQ(call("DestroyedLog"), "") << "not during the frame that asked";
    pelko::test::frames(1);
    EXPECT_EQ(call("DestroyedLog"), "two, one");
    uint32_t live = 0;
    // The pool's range can include slots without an object, which carry no_id, so they are skipped
    // in the count.
    for (const auto& object : engine().game_object_pool)
        if (object.id != pelko::game::GameObject::no_id) ++live;
    EXPECT_EQ(live, 1u) << "the entry's new first game object";
    // The restart also returns the camera and the time scale to their defaults; the scene set both
    // before it asked.
    EXPECT_EQ(call("DescribeCamera"), "(640, 360) zoom 1 turned 0 following");
    EXPECT_EQ(call("DescribeTime").rfind("scale 1 ", 0), 0u);
    EXPECT_FALSE(pelko::test::windowShown("ERROR"));
}

// --- the window -------------------------------------------------------------

TEST_F(World, TheClearColourIsWhatTheWindowIsClearedTo) {
    ASSERT_EQ(str(probe<MonoString*(int, int, int)>("SetClearColor")(nullptr, 10, 200, 30)), "ok");
    EXPECT_EQ(call("ClearColor"), "(10, 200, 30, 255)");
    const Frame frame = drawFrame();
    // Near two opposite corners and in the middle, compared with a tolerance of 0, since nothing
    // is drawn over the clear colour.
    for (const SDL_Point at : {SDL_Point{5, 5}, SDL_Point{middle_x, middle_y}, SDL_Point{1270, 710}})
        EXPECT_TRUE(same(frame.at(at.x, at.y), {10, 200, 30, 255}, 0)) << describe(frame.at(at.x, at.y));
}

TEST_F(World, ALogicalSizeIsLetterboxedInAWiderWindowWithTheMouseMappedIntoIt) {
    // 320 x 360 in 1280 x 720: twice as large, 640 pixels wide, centred.
    ASSERT_EQ(callInts("SetLogicalSize", 320, 360), "ok");
    EXPECT_EQ(call("ScreenSize"), "320 x 360");
    // The centre is that of the logical size, 320 / 2 and 360 / 2, not that of the window.
    EXPECT_EQ(call("DescribeCamera"), "(160, 180) zoom 1 turned 0 following");
    MonoObject* hud = sprite("red.png", 20, 10, 10);
    ASSERT_EQ(str(probe<MonoString*(MonoObject*, Mono::Bool)>("SetScreenSpace")(nullptr, hud, Mono::Bool(true))), "ok");
    sprite("blue.png", 20, 160, 180);
    // Half of it reaches into the bar, where it is cut off.
    sprite("quadrants.png", 100, 0, 300);

    const Frame frame = drawFrame();
    EXPECT_TRUE(same(frame.at(100, 360), black, 0)) << "the bar on the left " << describe(frame.at(100, 360));
    EXPECT_TRUE(same(frame.at(1100, 100), black, 0)) << "the bar on the right";
    EXPECT_TRUE(same(frame.at(middle_x, 20), clear_colour)) << "the game's area";
    // 320 + 10 * 2 = 340 across and 10 * 2 = 20 down.
    EXPECT_TRUE(same(frame.at(340, 20), red)) << "logical (10, 10) " << describe(frame.at(340, 20));
    // The sprite covers 320 to 359 across and 0 to 39 down. The box starts 10 pixels inside it
    // both ways, which leaves 30.
    EXPECT_EQ(frame.drawn({330, 10, 60, 60}).w, 30) << "from 330 to 360: scaled with the logical size";
    EXPECT_EQ(frame.drawn({330, 10, 60, 60}).h, 30);
    EXPECT_TRUE(same(frame.at(middle_x, middle_y), blue)) << describe(frame.at(middle_x, middle_y));
    EXPECT_EQ(frame.drawn(around(middle_x, middle_y, 30)).w, 40);
    // The sprite would reach from 220 to 419 across. Pixel 330 is 10 inside the area, right of the
    // sprite's middle and in its lower half, hence white; 300 would show the blue quadrant if the
    // bar didn't cut it off.
    EXPECT_TRUE(same(frame.at(330, 650), white)) << "inside the area " << describe(frame.at(330, 650));
    EXPECT_TRUE(same(frame.at(300, 650), black, 0)) << "clipped at the bar " << describe(frame.at(300, 650));

    // The mouse in logical pixels, and in the world through the camera.
    pelko::test::moveAlong({470, 200}, {480, 200}, 2);
    EXPECT_EQ(call("Mouse"), "(80, 100) (80, 100)");
    ASSERT_EQ(call("SetCameraPosition", 0, 0), "ok");
    ASSERT_EQ(str(probe<MonoString*(float)>("SetCameraZoom")(nullptr, 2.0f)), "ok");
    // The screen position doesn't depend on the camera. The world position does: (80 - 160) / 2
    // and (100 - 180) / 2 are both -40.
    EXPECT_EQ(call("Mouse"), "(80, 100) (-40, -40)");

    // Both values at 0 together switch the logical size off, while a single 0 is refused.
    ASSERT_EQ(callInts("SetLogicalSize", 0, 0), "ok");
    EXPECT_EQ(call("ScreenSize"), "1280 x 720");
    EXPECT_TRUE(same(drawFrame().at(100, 360), clear_colour)) << "no bars";
}

TEST_F(World, VSyncTurnsOffAndOnAgain) {
    EXPECT_TRUE(probe<Mono::Bool()>("VSync")(nullptr));
    ASSERT_EQ(str(probe<MonoString*(Mono::Bool)>("SetVSync")(nullptr, Mono::Bool(false))), "ok");
    EXPECT_FALSE(probe<Mono::Bool()>("VSync")(nullptr));
    // Runs frames while vsync is off, so the switch is tried on a window in use. It is turned on
    // again at the end because TearDown leaves it alone.
    pelko::test::frames(2);
    ASSERT_EQ(str(probe<MonoString*(Mono::Bool)>("SetVSync")(nullptr, Mono::Bool(true))), "ok");
    EXPECT_TRUE(probe<Mono::Bool()>("VSync")(nullptr));
}

TEST_F(World, TheWindowTakesASizeAndGoesFullscreenAndBack) {
    ASSERT_EQ(callInts("SetWindowSize", 800, 600), "ok");
    // The screen size is read only after some frames, which give the window time to take its new
    // size.
    pelko::test::frames(2);
    EXPECT_EQ(call("ScreenSize"), "800 x 600");
    int width = 0, height = 0;
    SDL_GetWindowSize(engine().main_window.sdl_window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    ASSERT_EQ(str(probe<MonoString*(Mono::Bool)>("SetFullscreen")(nullptr, Mono::Bool(true))), "ok");
    pelko::test::frames(3);
    EXPECT_TRUE(probe<Mono::Bool()>("Fullscreen")(nullptr));
    EXPECT_NE(SDL_GetWindowFlags(engine().main_window.sdl_window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Fullscreen takes over the desktop's size, so the expected text is built from the display the
    // test runs on.
    EXPECT_EQ(call("ScreenSize"), std::to_string(desktop.w) + " x " + std::to_string(desktop.h));

    // Leaves fullscreen before asking for the size, because the size is meant for the ordinary
    // window. Other tests read pixels at fixed places and need 1280 x 720 back.
    ASSERT_EQ(str(probe<MonoString*(Mono::Bool)>("SetFullscreen")(nullptr, Mono::Bool(false))), "ok");
    ASSERT_EQ(callInts("SetWindowSize", window_width, window_height), "ok");
    pelko::test::frames(3);
    EXPECT_FALSE(probe<Mono::Bool()>("Fullscreen")(nullptr));
    EXPECT_EQ(call("ScreenSize"), "1280 x 720");
}

// --- the clock --------------------------------------------------------------

TEST_F(World, TimeScaleScalesGameTimeAndTheUpdateArgumentButNotTheUnscaledDelta) {
    probe<MonoObject*()>("TimeProbeObject")(nullptr);
    pelko::test::frames(1);
    // One frame of 1/60 s at scale 1.
    EXPECT_EQ(call("TimeReceived"), "1 updates, 0.01667 s");
    ASSERT_EQ(str(probe<MonoString*(float)>("SetTimeScale")(nullptr, 0.5f)), "ok");
    probe<void()>("ResetTimeProbe")(nullptr);
    const double total_before = engine().game_clock.total_seconds;
    pelko::test::frames(3);  // 1/60 s each
    // Three frames at half speed: 3 / 60 * 0.5 = 0.025 s. The count starts again at 3 because the
    // probe was reset after the first frame.
    EXPECT_EQ(call("TimeReceived"), "3 updates, 0.025 s");
    EXPECT_EQ(call("DescribeTime"), "scale 0.5 delta 0.00833 unscaled 0.01667 seconds 0.00833");
    EXPECT_NEAR(engine().game_clock.total_seconds - total_before, 0.025, 1e-9);

    // The probe isn't reset this time, so its count goes on from 3 to 5 while the time it received
    // stays at 0.025 s.
    ASSERT_EQ(str(probe<MonoString*(float)>("SetTimeScale")(nullptr, 0.0f)), "ok");
    pelko::test::frames(2);
    EXPECT_EQ(call("TimeReceived"), "5 updates, 0.025 s") << "updates go on, time stands";
    EXPECT_EQ(call("DescribeTime"), "scale 0 delta 0 unscaled 0.01667 seconds 0");
}

}  // namespace
