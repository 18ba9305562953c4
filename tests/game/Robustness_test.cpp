// Game code and failures at the extremes, in the real window with the real
// runtime: destroy chains tens of thousands long, components that destroy
// their own object while being attached, texts with NUL characters, failure
// texts larger than the window, and sprites at values that aren't numbers or
// are very large.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/OversizedSprite.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "mono/toUtf8.h"
#include "resources/resources.h"
#include "support/Colours.h"
#include "support/EngineHost.h"
#include "support/ScreenPixels.h"
#include "support/UiInput.h"

namespace {

using pelko::game::Transform;
using pelko::game::Vector2;

pelko::Engine& engine() { return pelko::test::engine(); }

// Constructed with the other namespace-scope objects, so the fixtures library is named before a
// test body can ask for its classes through probe().
const pelko::test::RegisterEngineSetup setup({.fixtures = "RobustnessFixtures.dll"});

// Binds one managed method of the fixtures' Probe class. Signature must be the managed parameters
// and result as the caller spells them, since the compiler can't compare them with the C# side.
// The nullptr passed first at each call isn't part of Signature.
template <typename Signature>
Mono::Method<Signature> probe(const char* name) {
    return {pelko::test::fixtures().getClass("PelkoRobustnessTests", "Probe"), name};
}

MonoString* managed(const std::string& text) { return pelko::test::newString(mono_domain_get(), text); }
// The whole text, NUL characters included.
std::string text(MonoString* managed_text) { return Mono::toUtf8(managed_text); }
// Fetches the text that the fixtures' game code has logged. SetUp and TearDown call it only to
// drain that log and drop the text.
std::string takeLog() { return text(probe<MonoString*()>("TakeLog")(nullptr)); }

// Walks the pool and counts what the iteration yields, so a slot that wasn't given back after a
// destroy shows as a count above 0. The loop variable is never read, hence maybe_unused.
uint32_t usedSlots() {
    uint32_t used = 0;
    for ([[maybe_unused]] pelko::game::GameObject& object : engine().game_object_pool) ++used;
    return used;
}

// The tests share one engine, one window and one managed log, so each must leave them as it found
// them: no game objects, no frame callback, no open "ERROR", an empty log.
class Robustness : public ::testing::Test {
protected:
    void SetUp() override { takeLog(); }
    // The order matters, as closeErrorWindow() runs frames. Objects go first, so a component that
    // throws in Update can't raise a new failure there. The callback goes next, because the tests'
    // lambdas capture locals by reference and those are gone by now. The log is drained last,
    // since the OnDestroy calls made here may still write to it. GoogleTest runs this after a
    // failed ASSERT too.
    void TearDown() override {
        destroyAll();
        engine().frame_callback.reset();
        if (pelko::test::windowShown("ERROR")) closeErrorWindow();
        takeLog();
    }

    // The engine's own destroy step for every game object left.
    static void destroyAll() {
        // The next used slot is looked up only after the destroy has returned, so an object that
        // went along with an earlier one, through its OnDestroy, isn't destroyed twice. An empty
        // pool gives no_index at once and the body never runs.
        auto& pool = engine().game_object_pool;
        for (uint32_t slot = pool.getNearestUsedIndex(0); slot != pelko::game::GameObjectPool::no_index;
             slot = pool.getNearestUsedIndex(slot + 1))
            engine().destroyGameObject(slot);
    }

    // Closes "ERROR" as a user does, through its close button.
    static void closeErrorWindow() {
        // "ERROR" needs frames to appear and get its place before its close button can be located,
        // and one more to take the click. An ASSERT that fails here leaves only this helper, not
        // the test or TearDown that called it.
        pelko::test::frames(2);
        ASSERT_TRUE(pelko::test::windowShown("ERROR"));
        pelko::test::click(pelko::test::closeButtonOf("ERROR"));
        pelko::test::frames(1);
        ASSERT_FALSE(pelko::test::windowShown("ERROR"));
    }
};

// --- Destroying -------------------------------------------------------------

TEST_F(Robustness, DestroyChainsRunOneAfterAnotherWithoutGrowingTheStack) {
    struct Case {
        int length;
    };
    // Lengths 1 and 2 pin down the ends of the chain. At 30000 and 60000, calls nested one per
    // object would need a stack that deep. For length 2 the text must be "ok, 2 of 2 destroyed, in
    // order: True, OnDestroy nesting: 1", where nesting 1 means that no OnDestroy ran inside
    // another.
    for (const Case c : {Case{1}, Case{2}, Case{1000}, Case{30000}, Case{60000}}) {
        SCOPED_TRACE(c.length);
        const std::string seen = text(probe<MonoString*(int)>("DestroyChain")(nullptr, c.length));
        EXPECT_EQ(seen, "ok, " + std::to_string(c.length) + " of " + std::to_string(c.length) +
                            " destroyed, in order: True, OnDestroy nesting: 1");
        EXPECT_EQ(usedSlots(), 0u) << "every slot of the chain is free again";
    }
}

TEST_F(Robustness, ADestroyDuringOnDestroyTakesEffectAtOnceAndItsOnDestroyRunsAfterwards) {
    // b is destroyed at once (no further use of it is taken), its own
    // OnDestroy runs once those already running have returned, and it still
    // sees its Transform there.
    EXPECT_EQ(text(probe<MonoString*()>("DestroyFromOnDestroy")(nullptr)),
              "ok: a1 b destroyed: True b attach: System.ObjectDisposedException: The game object has been "
              "destroyed. a2 b1 at (7, 8)");
    EXPECT_EQ(usedSlots(), 0u);

    // In an update pass: b, later in the pass, gets no update.
    probe<void()>("DestroyLaterObjectFromOnDestroyDuringPass")(nullptr);
    // The first pass updates a, whose destruction takes b along before its turn comes. The second
    // pass would add a line if either still got updates. So the log holds one update, then a's
    // OnDestroy, then b's, and no "b update".
    engine().updateGameObjects(1.0 / 60.0);
    engine().updateGameObjects(1.0 / 60.0);
    EXPECT_EQ(takeLog(), "a update a destroy b destroy");
    EXPECT_EQ(usedSlots(), 0u);
}

// Attaching by type and by name are separate ways in, so the destroy and throw rows run through
// both and must give the same text. In that text the order of the words is the order of the calls:
// "OnDestroy" before "OnAttached returns" means it ran while OnAttached was still on the stack.
TEST_F(Robustness, AComponentThatDestroysItsObjectInOnAttachedGetsItsOnDestroy) {
    struct Case {
        const char* attached;  // what OnAttached does to its own object
        bool by_name;
        std::string seen;
    };
    const Case cases[] = {
        {"destroy", false, "ok: attached OnDestroy OnAttached returns; destroyed: True"},
        {"destroy", true, "ok: attached OnDestroy OnAttached returns; destroyed: True"},
        {"destroy and throw", false,
         "System.InvalidOperationException: refused on purpose: attached OnDestroy; destroyed: True"},
        // A component whose OnAttached fails is not attached, and so gets no
        // OnDestroy later.
        {"throw", false,
         "System.InvalidOperationException: refused on purpose: attached; destroyed: False, components: 0, "
         "later: nothing"},
        {"throw", true,
         "System.InvalidOperationException: refused on purpose: attached; destroyed: False, components: 0, "
         "later: nothing"},
        {"nothing", false, "ok: attached OnAttached returns; destroyed: False, components: 1, later: OnDestroy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attached) + (c.by_name ? " (by name)" : " (by type)"));
        EXPECT_EQ(text(probe<MonoString*(MonoString*, Mono::Bool)>("AttachWith")(nullptr, managed(c.attached),
                                                                                Mono::Bool(c.by_name))),
                  c.seen);
        // Holds for the rows with "destroyed: False" as well: there AttachWith has to destroy the
        // object itself before it returns, which is also what "later:" reports on.
        EXPECT_EQ(usedSlots(), 0u);
    }
}

// --- NUL characters ---------------------------------------------------------

TEST_F(Robustness, AManagedExceptionWithANulIsReportedWholeOnStandardErrorAndInError) {
    pelko::test::ensureWindowOpen();
    // The component throws from its Update, so nothing is reported until the next frame runs.
    probe<MonoObject*(MonoString*)>("CreateWith")(nullptr, managed("PelkoRobustnessTests.ThrowsWithNul"));

    ::testing::internal::CaptureStderr();
    // One frame only, so that standard error holds a single report. The slicing below relies on
    // that.
    pelko::test::frames(1);
    const std::string reported = ::testing::internal::GetCapturedStderr();
    // Must come before the next frames: otherwise Update would throw again in each of them,
    // outside the capture.
    destroyAll();
    // The doubled backslash makes this a backslash and a zero, two visible characters, which is
    // how a NUL in the message has to be written out.
    const std::string message = "System.InvalidOperationException: before\\0after";
    const std::string stack_line = "PelkoRobustnessTests.ThrowsWithNul.Update";
    EXPECT_NE(reported.find(message), std::string::npos) << reported;
    EXPECT_NE(reported.find(stack_line), std::string::npos) << "the stack after the NUL: " << reported;
    EXPECT_EQ(reported.find('\0'), std::string::npos) << "no raw NUL on standard error";

    // "ERROR" shows the report and then the runtime's description, which
    // standard error has the other way round.
    const std::string header = "\nUnhandled Exception:\n";
    // Standard error reads: header, description, one separating character, report, one final
    // character. The lengths below cut off those two single characters. With the 22-character
    // header and report_at 50, the description is 50 - 1 - 22 = 27 characters, at 22 to 48, and 49
    // is the separator.
    const size_t report_at = reported.find("Catched exception: ");
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the header. Both ASSERTs guard the unsigned subtractions below, which would wrap
    // if the report were not found.
    ASSERT_EQ(reported.rfind(header, 0), 0u) << reported;
    ASSERT_NE(report_at, std::string::npos) << reported;
    const std::string description = reported.substr(header.size(), report_at - 1 - header.size());
    const std::string report = reported.substr(report_at, reported.size() - 1 - report_at);
    const std::string shown = report + "\n\n" + description;

    pelko::test::frames(2);
    ASSERT_TRUE(pelko::test::windowShown("ERROR"));
    // Its one text item is as large as the whole text, which is more than
    // its part before the escaped NUL.
    const ImVec2 whole = ImGui::CalcTextSize(shown.c_str());
    const ImVec2 cut = ImGui::CalcTextSize(shown.substr(0, shown.find("\\0")).c_str());
    // Without a difference in height, the comparison with the window's content could not tell the
    // whole text from one that was cut at the NUL.
    ASSERT_GT(whole.y, cut.y);
    // ContentSize is what Dear ImGui measured for the window's items, without padding or title
    // bar. One pixel of tolerance covers its rounding.
    const ImVec2 content = pelko::test::findWindow("ERROR")->ContentSize;
    EXPECT_NEAR(content.x, whole.x, 1.0f);
    EXPECT_NEAR(content.y, whole.y, 1.0f);
}

TEST_F(Robustness, AResourceNameWithANulIsRefusedNamingItWhole) {
    pelko::test::ensureWindowOpen();
    MonoObject* sprite =
        probe<MonoObject*(MonoString*)>("CreateWith")(nullptr, managed("Pelko.SpriteRenderer"));
    // TearDown leaves the pool empty after each test, so the first used slot is that of the object
    // just created.
    const uint32_t slot = engine().game_object_pool.getNearestUsedIndex(0);

    struct Case {
        std::string name;
        std::string refusal;  // empty: taken
    };
    // The lengths are given because a std::string made from a plain literal stops at the first
    // NUL: "tutel.png\0x" would become "tutel.png", a name that is taken. Nine letters, the NUL
    // and the x make 11.
    const Case cases[] = {
        {"tutel.png", ""},
        {std::string("tutel.png\0x", 11), "can't find resource 'tutel.png\\0x'"},
        {std::string("tutel.png\0", 10), "can't find resource 'tutel.png\\0'"},
        {std::string("\0", 1), "can't find resource '\\0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // The registry itself, the sprites and the game's SpriteRenderer.
        std::string registry = "ok", sprites = "ok";
        // Three layers are asked for the same name, as each passes it on in its own way and any of
        // them could cut it at the NUL. The first two throw UsefulException_ with the bare
        // message; managed code sees the same message in an ArgumentException.
        try {
            pelko::resources::getResource(c.name);
        } catch (const UsefulException_& failure) {
            registry = failure.message;
        }
        try {
            engine().sprites.setTexture(slot, c.name);
        } catch (const UsefulException_& failure) {
            sprites = failure.message;
        }
        const std::string expected = c.refusal.empty() ? "ok" : c.refusal;
        EXPECT_EQ(registry, expected);
        EXPECT_EQ(sprites, expected);
        EXPECT_EQ(text(probe<MonoString*(MonoObject*, MonoString*)>("SetTexture")(nullptr, sprite, managed(c.name))),
                  c.refusal.empty() ? "ok" : "System.ArgumentException: " + c.refusal);
    }
}

// --- "ERROR" within the window -------------------------------------------

TEST_F(Robustness, ErrorStaysWithinTheMainWindowWhateverItsTextSoItsCloseButtonCanBeReached) {
    pelko::test::ensureWindowOpen();
    SDL_Window* window = engine().main_window.sdl_window;
    std::string many_lines;
    for (int i = 0; i < 200; ++i) many_lines += "line " + std::to_string(i) + "\n";
    // One text is too wide for the window and the other too tall, so the two directions are tried
    // apart and then together.
    const std::string long_line(600, 'W');

    struct Case {
        std::string what;
        std::string message;
        int width, height;
        // The first failure of a run, which Dear ImGui fits "ERROR" to; or
        // one shown in the window as the case before left it.
        bool first;
    };
    const Case cases[] = {
        {"a line of 600 characters", long_line, 1280, 720, true},
        {"200 lines", many_lines, 1280, 720, true},
        {"both", long_line + "\n" + many_lines, 1280, 720, true},
        {"both again, the main window made smaller", long_line + "\n" + many_lines, 640, 360, false},
        {"both, in a smaller window", long_line + "\n" + many_lines, 640, 360, true},
        {"a short text", "short", 1280, 720, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing and reopening gives "ERROR" a first appearance again, with no position or size
        // kept from the case before. The old SDL_Window is gone then, so the pointer has to be
        // fetched anew.
        if (c.first) {
            engine().closeMainWindow();
            pelko::test::ensureWindowOpen();
            window = engine().main_window.sdl_window;
        }
        SDL_SetWindowSize(window, c.width, c.height);
        pelko::test::frames(2);
        // Throws a plain std::string, not a managed exception. The callback refers to c, so it
        // must be reset before this pass of the loop ends.
        engine().frame_callback =
            std::make_shared<std::function<void(double)>>([&](double) { throw c.message; });
        ::testing::internal::CaptureStderr();
        pelko::test::frames(1);
        ::testing::internal::GetCapturedStderr();
        // Reset before further frames, so that they succeed and "ERROR" can settle. Dear ImGui
        // sizes a window from the content it measured in the frame before, so one frame wouldn't
        // be enough.
        engine().frame_callback.reset();
        pelko::test::frames(3);
        ASSERT_TRUE(pelko::test::windowShown("ERROR"));

        const ImGuiWindow* error = pelko::test::findWindow("ERROR");
        // Contains counts the edges as inside, so an "ERROR" that fills the main window exactly
        // still passes.
        const ImRect inside{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        EXPECT_TRUE(inside.Contains(error->Rect()))
            << "ERROR at (" << error->Pos.x << ", " << error->Pos.y << ") size (" << error->Size.x << ", "
            << error->Size.y << ")";
        const ImVec2 close = pelko::test::closeButtonOf("ERROR");
        // The close button's cross, drawn in the text colour, is on screen.
        int brightest = 0;
        // Looks at the 7 by 7 pixels around the button's centre, since the thin strokes needn't
        // cross the centre pixel itself. Each pixel counts with its weakest channel, so a strongly
        // coloured button background scores low and only something near white gets above 150.
        // Adding 0 turns the Uint8 into the int that std::max needs.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int px = static_cast<int>(close.x) + dx, py = static_cast<int>(close.y) + dy;
                // A button wholly outside the window leaves brightest at 0, which fails the check
                // below instead of reading pixels that don't exist.
                if (px < 0 || py < 0 || px >= c.width || py >= c.height) continue;  // off the window
                const SDL_Color seen = pelko::test::screenPixel(window, px, py);
                if (seen.a != 0) brightest = std::max(brightest, std::min({seen.r, seen.g, seen.b}) + 0);
            }
        EXPECT_GT(brightest, 150) << "no close button at (" << close.x << ", " << close.y << ")";

        pelko::test::click(close);
        pelko::test::frames(1);
        EXPECT_FALSE(pelko::test::windowShown("ERROR")) << "the close button closes it";
    }
    // The window outlives this test, and the sprite tests below probe points up to (1240, 680).
    SDL_SetWindowSize(window, 1280, 720);
    pelko::test::frames(2);
}

// --- Sprites at values that aren't finite -------------------------------

using namespace pelko::test::colours;

// A point in window pixels, counted from the top left, and the colour it must have once the
// frame's sprites are drawn.
struct Probe {
    int x, y;
    SDL_Color colour;
};

TEST_F(Robustness, ASpriteAtValuesThatArentFiniteIsNotDrawnAndLargeFiniteOnesAreDrawnAsAsked) {
    pelko::test::ensureWindowOpen();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float x = 800, y = 450;  // where the sprites are, away from the UI

    // Points all over the window, for sprites that must draw nothing.
    std::vector<Probe> nothing;
    // Columns 40 to 1240 and rows 40 to 680 in steps of 80: 16 by 9, or 144 points.
    for (int py = 40; py < 720; py += 80)
        for (int px = 40; px < 1280; px += 80) nothing.push_back({px, py, clear_colour});
    std::vector<Probe> everywhere_red = nothing;
    for (Probe& p : everywhere_red) p.colour = red;
    // The quadrants of a 40-pixel sprite at (x, y), upright and turned a
    // quarter counter-clockwise.
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    // Each probe lies 10 pixels from the centre both ways, the middle of a 20-pixel quadrant, so a
    // rounding difference of a pixel at the edges doesn't matter.
    const std::vector<Probe> upright = {
        {cx - 10, cy - 10, red}, {cx + 10, cy - 10, green}, {cx - 10, cy + 10, blue}, {cx + 10, cy + 10, white}};
    // Turned counter-clockwise, the top right comes to the top left: green moves there, white
    // takes green's place, blue takes white's and red takes blue's.
    const std::vector<Probe> quarter = {
        {cx - 10, cy - 10, green}, {cx + 10, cy - 10, white}, {cx - 10, cy + 10, red}, {cx + 10, cy + 10, blue}};

    // One sprite, given as changes to a usual one: change gets the default transform and the 40 by
    // 40 size before either is handed to the engine. The defaults of source and color let most
    // rows leave them out.
    struct Case {
        std::string what;
        std::function<void(Transform&, Vector2& size)> change;
        std::string texture;
        std::vector<Probe> probes;
        SDL_Rect source{};  // empty: the whole image
        SDL_Color color = white;
    };
    const SDL_Color black{0, 0, 0, 255};
    // A tint multiplies channel by channel. Red and blue have no green part and turn black, while
    // white turns green and green stays as it is.
    const std::vector<Probe> green_tinted = {
        {cx - 10, cy - 10, black}, {cx + 10, cy - 10, green}, {cx - 10, cy + 10, black}, {cx + 10, cy + 10, green}};
    const std::vector<Probe> all_red = {
        {cx - 10, cy - 10, red}, {cx + 10, cy - 10, red}, {cx - 10, cy + 10, red}, {cx + 10, cy + 10, red}};
    // The top half of the quadrants, red then green, mirrored.
    const std::vector<Probe> top_half_mirrored = {
        {cx - 10, cy - 10, green}, {cx + 10, cy - 10, red}, {cx - 10, cy + 10, green}, {cx + 10, cy + 10, red}};
    // Rows at usual size stand beside rows four million pixels wide with the same probes, so both
    // ways of drawing must agree on turning, mirroring, tint and source. In the row with 2^44
    // whole turns the angle is about 6.3e15, below 2^53, so a double still holds the extra 90
    // degrees exactly.
    const Case cases[] = {
        {"as placed", [](Transform&, Vector2&) {}, "quadrants.png", upright},
        {"position x NaN", [](Transform& t, Vector2&) { t.position.x = nan; }, "red.png", nothing},
        {"position y infinite", [](Transform& t, Vector2&) { t.position.y = inf; }, "red.png", nothing},
        {"position x minus infinity", [](Transform& t, Vector2&) { t.position.x = -inf; }, "red.png", nothing},
        {"width NaN", [](Transform&, Vector2& s) { s.x = nan; }, "red.png", nothing},
        {"height infinite", [](Transform&, Vector2& s) { s.y = inf; }, "red.png", nothing},
        {"scale x NaN", [](Transform& t, Vector2&) { t.scale.x = nan; }, "red.png", nothing},
        {"scale y minus infinity", [](Transform& t, Vector2&) { t.scale.y = -inf; }, "red.png", nothing},
        {"rotation NaN", [](Transform& t, Vector2&) { t.rotation_degrees = std::nan(""); }, "red.png", nothing},
        {"rotation infinite",
         [](Transform& t, Vector2&) { t.rotation_degrees = std::numeric_limits<double>::infinity(); }, "red.png",
         nothing},
        {"a size of 1e30 covers the window", [](Transform&, Vector2& s) { s = {1e30f, 1e30f}; }, "red.png",
         everywhere_red},
        {"a scale of 1e25 covers the window", [](Transform& t, Vector2&) { t.scale = {1e25f, 1e25f}; }, "red.png",
         everywhere_red},
        {"a size times scale beyond the floats covers the window",
         [](Transform& t, Vector2& s) {
             // Both factors are finite floats, but their product, 3e39, is beyond the largest
             // float of about 3.4e38. Multiplied as floats it would become infinite, and the
             // sprite would count as one not to draw.
             s = {3e38f, 3e38f};
             t.scale = {10, 10};
         },
         "red.png", everywhere_red},
        {"a million pixels wide, its right edge 10 pixels right of the centre",
         [x](Transform& t, Vector2& s) {
             s = {1e6f, 40};
             // The centre is half the width left of the wanted edge: 800 + 10 - 500000 = -499190,
             // so the right edge is at 810. The probe at 806 is red, the one at 814 is clear, and
             // 40 shows that the sprite reaches across the window.
             t.position.x = x + 10 - 5e5f;
         },
         "red.png", {{cx, cy, red}, {cx + 6, cy, red}, {cx + 14, cy, clear_colour}, {40, cy, red}}},
        // Beyond a million pixels: the quadrants of a sprite four million
        // pixels square meet where its middle lies.
        {"four million pixels square", [](Transform&, Vector2& s) { s = {4e6f, 4e6f}; }, "quadrants.png", upright},
        {"four million pixels square, turned a quarter",
         [](Transform& t, Vector2& s) {
             s = {4e6f, 4e6f};
             t.rotation_degrees = 90;
         },
         "quadrants.png", quarter},
        {"four million pixels square, mirrored",
         [](Transform& t, Vector2& s) {
             s = {4e6f, 4e6f};
             t.scale = {-1, 1};
         },
         "quadrants.png",
         {{cx - 10, cy - 10, green}, {cx + 10, cy - 10, red}, {cx - 10, cy + 10, white}, {cx + 10, cy + 10, blue}}},
        {"tinted green", [](Transform&, Vector2&) {}, "quadrants.png", green_tinted, {}, green},
        {"four million pixels square, tinted green", [](Transform&, Vector2& s) { s = {4e6f, 4e6f}; },
         "quadrants.png", green_tinted, {}, green},
        {"its top-left quadrant as the source", [](Transform&, Vector2&) {}, "quadrants.png", all_red, {0, 0, 8, 8}},
        {"four million pixels square, its top-left quadrant as the source",
         [](Transform&, Vector2& s) { s = {4e6f, 4e6f}; }, "quadrants.png", all_red, {0, 0, 8, 8}},
        {"its top half as the source, mirrored", [](Transform& t, Vector2&) { t.scale = {-1, 1}; }, "quadrants.png",
         top_half_mirrored, {0, 0, 16, 8}},
        {"four million pixels square, its top half as the source, mirrored",
         [](Transform& t, Vector2& s) {
             s = {4e6f, 4e6f};
             t.scale = {-1, 1};
         },
         "quadrants.png", top_half_mirrored, {0, 0, 16, 8}},
        {"far away, nothing on screen", [](Transform& t, Vector2&) { t.position = {1e30f, -1e30f}; }, "red.png",
         nothing},
        {"a quarter turn and 2^44 whole turns more",
         [](Transform& t, Vector2&) { t.rotation_degrees = 90.0 + 360.0 * std::ldexp(1.0, 44); }, "quadrants.png",
         quarter},
        {"a million whole turns back", [](Transform& t, Vector2&) { t.rotation_degrees = -360.0 * 1e6; },
         "quadrants.png", upright},
    };
    // No game object is created here: the sprite and the transform are put straight into slot 0,
    // which the pool still counts as unused.
    const uint32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sprite for each case. setSource is called only for rows that have a source, so
        // without this the one from an earlier row would stay in force.
        engine().sprites.remove(slot);
        engine().sprites.add(slot);
        engine().sprites.setTexture(slot, c.texture);
        if (c.source.w > 0) engine().sprites.setSource(slot, c.source);
        engine().sprites.setColor(slot, c.color);
        Transform transform{};
        transform.position = {x, y};
        Vector2 size{40, 40};
        c.change(transform, size);
        engine().sprites.setSize(slot, size);
        engine().game_object_pool.get(slot).transform = transform;

        std::vector<SDL_Color> seen;
        // The pixels are read during the frame because SDL doesn't keep the back buffer's content
        // once it has been presented.
        engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
            for (const Probe& p : c.probes)
                seen.push_back(pelko::test::pixelAt(engine().main_window.sdl_renderer, p.x, p.y));
        });
        pelko::test::frames(1);
        engine().frame_callback.reset();
        // If the frame fails before the callback or within it, seen is short, and the loop below
        // would compare missing points.
        ASSERT_EQ(seen.size(), c.probes.size()) << "the frame failed";
        int wrong = 0;
        // The count goes on over all points but only the first three are described, so a sprite
        // wrong everywhere doesn't print 144 messages. The increment stands after same(), so
        // matching points don't count.
        for (size_t i = 0; i < seen.size(); ++i)
            if (!same(seen[i], c.probes[i].colour) && ++wrong <= 3)
                ADD_FAILURE() << "at (" << c.probes[i].x << ", " << c.probes[i].y << ") " << describe(seen[i])
                              << ", expected " << describe(c.probes[i].colour);
        EXPECT_EQ(wrong, 0) << "of " << seen.size() << " points";
        // A value that isn't finite is to be passed over quietly, not reported as a failure.
        EXPECT_FALSE(pelko::test::windowShown("ERROR"));
    }
    // destroyAll() in TearDown visits used slots only, so it wouldn't clear what was put into slot
    // 0 here.
    engine().sprites.remove(slot);
    engine().game_object_pool.get(slot).transform = Transform{};
}

TEST_F(Robustness, AnOversizedSpriteStandsOnItsAnchorAsAUsualOneDoes) {
    pelko::test::ensureWindowOpen();
    SDL_Renderer* const renderer = engine().main_window.sdl_renderer;
    // A borrowed pointer: the engine's texture store keeps ownership, so it isn't destroyed here.
    SDL_Texture* const texture = engine().textures.getOrCreate("red.png", renderer).texture.get();
    constexpr int x = 800, y = 450;
    // Seen from the position at x 800: red at 790 and at 200, nothing at 810. The far probe shows
    // that the sprite really extends that way, not just touches the position.
    const std::vector<Probe> left_of_it = {{x - 10, y, red}, {x - 600, y, red}, {x + 10, y, clear_colour}};
    const std::vector<Probe> right_of_it = {{x - 10, y, clear_colour}, {x + 10, y, red}, {x + 400, y, red}};
    // The width's sign carries the mirroring. With anchor 1.0 and width 4e6 the sprite covers what
    // is left of x 800; with -4e6 the same anchor puts it on the right, just as anchor 0.0 does
    // unmirrored.
    const struct {
        const char* what;
        float anchor_x;
        double width;
        std::vector<Probe> probes;
    } cases[] = {
        {"its right edge on the position", 1.0f, 4e6, left_of_it},
        {"its left edge on the position", 0.0f, 4e6, right_of_it},
        // As SDL mirrors a usual one: the anchor lies as far from the other
        // edge.
        {"mirrored, its right edge's anchor", 1.0f, -4e6, right_of_it},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls the drawing function directly, past the engine's sprites, since this is where an
        // anchor can be given. anchor_y keeps its default, and the probes all lie on the row of
        // the position.
        pelko::game::OversizedSprite sprite{0, texture, x, y, c.width, 40, 0};
        sprite.anchor_x = c.anchor_x;
        std::vector<SDL_Color> seen;
        engine().frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
            // A failing ASSERT leaves only the lambda, so seen stays empty and the size check
            // after the frame is what ends the test.
            ASSERT_EQ(pelko::game::drawOversizedSprite(renderer, sprite), 0) << SDL_GetError();
            for (const Probe& p : c.probes) seen.push_back(pelko::test::pixelAt(renderer, p.x, p.y));
        });
        pelko::test::frames(1);
        engine().frame_callback.reset();
        ASSERT_EQ(seen.size(), c.probes.size()) << "the frame failed";
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(same(seen[i], c.probes[i].colour))
                << "at (" << c.probes[i].x << ", " << c.probes[i].y << ") " << describe(seen[i]) << ", expected "
                << describe(c.probes[i].colour);
    }
}

}  // namespace
