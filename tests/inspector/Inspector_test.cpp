// The "Scene" and "Stats" windows, picking, pause and step in the engine's
// real window, driven through its input; what they change is read back from
// the game and from the frames presented.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <mono/metadata/mono-gc.h>

#include "InspectorSuite.h"

namespace {

using namespace pelko::test;
using pelko::gui::ObjectRef;

// Constructed before main runs, so the fixture assembly is registered before a test asks for one
// of its classes.
const RegisterEngineSetup setup({.fixtures = "InspectorFixtures.dll"});

// The channels a presented frame should hold: the background behind the game, the two sprite
// textures and the outline of the selected object.
constexpr SDL_Color clear_colour{35, 35, 50, 255};
constexpr SDL_Color red{255, 0, 0, 255};
constexpr SDL_Color blue{0, 0, 255, 255};
constexpr SDL_Color outline{255, 220, 0, 255};

::testing::AssertionResult colourAt(const Frame& frame, int x, int y, SDL_Color expected) {
    // Checked first, since a frame of width 0 has no pixel to read.
    if (frame.width == 0) return ::testing::AssertionFailure() << "no frame was presented";
    const SDL_Color seen = frame.at(x, y);
    if (near(seen, expected, 8)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << int{seen.r} << ", " << int{seen.g}
                                         << ", " << int{seen.b} << ")";
}

// The first and last x of the red pixels of row `y`; {-1, -1} for none.
std::pair<int, int> redExtent(const Frame& frame, int y) {
    // `first` is set once and `last` at each red pixel, so gaps between them don't matter: red at
    // 5, 6 and 9 gives {5, 9}.
    int first = -1, last = -1;
    for (int x = 0; x < frame.width; ++x) {
        if (!near(frame.at(x, y), red, 8)) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

// Signature has to agree with the C# method's parameters and result. The tests keep the returned
// method in a static, so it is looked up once, and pass nullptr as its first argument because it
// is called without an instance.
template <typename Signature>
Mono::Method<Signature> sceneMethod(const char* name) {
    return {pelko::test::fixtures().getClass("PelkoInspectorTests", "Scene"), name};
}

class SceneWindow : public InspectorTest {};

TEST_F(SceneWindow, OpensWithF2AndFromTheViewMenuAndClosesAgain) {
    openScene();
    pressKey(SDL_SCANCODE_F2);
    frames(1);
    EXPECT_FALSE(windowShown("Scene")) << "F2 did not close \"Scene\"";

    // This time through the menu, which needs a frame to open before its items can be clicked.
    click(mainMenu("view", "test"));
    frames(1);
    ASSERT_TRUE(windowShown("##Menu_00"));
    click(menuItem(1));
    frames(2);
    EXPECT_TRUE(windowShown("Scene")) << "\"view\" > \"Scene\" did not open it";

    // Choosing an item closed the menu, so it is opened again for "Stats". Both windows may stay
    // open here: TearDown resets the controls.
    click(mainMenu("view", "test"));
    frames(1);
    click(menuItem(2));
    frames(2);
    EXPECT_TRUE(windowShown("Stats")) << "\"view\" > \"Stats\" did not open it";
}

TEST_F(SceneWindow, EditingAPositionMovesTheSpriteOnScreen) {
    // Positions are centres: 40 wide at x 400, the sprite covers 380 to 420, and 280 to 320 once
    // moved to 300. The two places don't overlap, so each pixel checked belongs to one of them.
    const Made sprite = make("red.png", 400, 500, 40, 0, "");
    openScene();
    click({400, 500});
    ASSERT_EQ(selected(), (ObjectRef{sprite.slot, sprite.id})) << "the click did not select the sprite";

    // Both points are looked at before the edit as well, so the later checks prove a move and not
    // a state that was there already.
    Frame frame = presentedFrame();
    EXPECT_TRUE(colourAt(frame, 400, 500, red));
    EXPECT_TRUE(colourAt(frame, 300, 500, clear_colour));

    typeInto(sceneLine(position_line, 0.1f), "300");
    EXPECT_FLOAT_EQ(300.0f, transformOf(sprite).position.x);
    EXPECT_FLOAT_EQ(500.0f, transformOf(sprite).position.y) << "the other coordinate changed too";

    frame = presentedFrame();
    EXPECT_TRUE(colourAt(frame, 300, 500, red)) << "the sprite is not where its new position is";
    EXPECT_TRUE(colourAt(frame, 400, 500, clear_colour)) << "the sprite is still where it was";
}

TEST_F(SceneWindow, EditingTheSpritesColourTintsItOnScreen) {
    const Made sprite = make("red.png", 400, 500, 40, 0, "");
    openScene();
    click({400, 500});
    ASSERT_EQ(selected(), (ObjectRef{sprite.slot, sprite.id})) << "the click did not select the sprite";
    EXPECT_TRUE(colourAt(presentedFrame(), 400, 500, red));

    // Red times a colour with no red in it is black.
    typeInto(sceneLine(sprite_colour_line, 0.05f), "0");
    // Read from the engine's sprite store, which shows that the edit got past the widget to the
    // data that is drawn.
    const SDL_Color tint = theEngine().sprites.get(sprite.slot).color;
    // int{} lets a failure print a number; GoogleTest would show a Uint8 as a character.
    EXPECT_EQ(int{tint.r}, 0);
    EXPECT_EQ(int{tint.g}, 255) << "another channel changed too";
    EXPECT_EQ(int{tint.a}, 255) << "another channel changed too";
    EXPECT_TRUE(colourAt(presentedFrame(), 400, 500, SDL_Color{0, 0, 0, 255})) << "the sprite is not tinted";
}

TEST_F(SceneWindow, EditingAComponentsFloatFieldChangesWhatItsUpdateDoes) {
    static const auto speed = sceneMethod<float(MonoObject*)>("Speed");
    const Made mover = make("red.png", 300, 500, 40, 0, "PelkoInspectorTests.Mover");
    openScene();
    click({300, 500});
    ASSERT_EQ(selected(), (ObjectRef{mover.slot, mover.id}));
    // With its speed still 0 the mover must stand still, so that the movement measured later comes
    // from the typed value alone.
    frames(3);
    EXPECT_FLOAT_EQ(300.0f, transformOf(mover).position.x) << "a speed of 0 moved it";

    // Mover: Speed, then Updates.
    typeInto(sceneLine(second_component_line + 1, 0.1f), "120");
    EXPECT_FLOAT_EQ(120.0f, speed(nullptr, managed(mover)));

    // Taken after the typing, because the frames typeInto runs after Enter already move the
    // sprite. From here 30 frames of 1/60 s at speed 120 make 60 pixels.
    const float start = transformOf(mover).position.x;
    frames(30);
    // Each frame of the test host is 1/60 s.
    EXPECT_NEAR(start + 60.0f, transformOf(mover).position.x, 0.01f);
    const Frame frame = presentedFrame();
    // Read again because presentedFrame runs a frame of its own, which moves the sprite by another
    // 120 / 60 = 2 pixels.
    const float x = transformOf(mover).position.x;
    EXPECT_TRUE(colourAt(frame, static_cast<int>(x), 500, red));
    // The sprite reaches 20 pixels to each side of its centre, so this point lies 20 pixels beyond
    // its left edge.
    EXPECT_TRUE(colourAt(frame, static_cast<int>(x) - 40, 500, clear_colour));
}

TEST_F(SceneWindow, AThrowingGetterShowsItsMessageInPlaceAndTheGameGoesOn) {
    static const auto updates = sceneMethod<int(MonoObject*)>("Updates");
    const Made faulty = make("red.png", 300, 500, 40, 0, "PelkoInspectorTests.Faulty");
    openScene();
    click({300, 500});
    ASSERT_EQ(selected(), (ObjectRef{faulty.slot, faulty.id}));

    // Both counters are read before the ten frames; presentedFrame below adds one more, which
    // makes the 11 expected of each.
    const int updates_before = updates(nullptr, managed(faulty));
    const int64_t frames_before = theEngine().game_clock.frame_count;
    frames(10);
    const Frame frame = presentedFrame();
    EXPECT_FALSE(windowShown("ERROR")) << "the getter's exception reached \"ERROR\"";
    EXPECT_EQ(updates_before + 11, updates(nullptr, managed(faulty))) << "the game stopped";
    EXPECT_EQ(frames_before + 11, theEngine().game_clock.frame_count);

    // Faulty: Updates, then Broken, whose line shows the failure in its
    // colour, as wide as its text.
    const auto failurePixels = [&](int line) {
        // Only the line's height is used from this position; the scan covers the window's full
        // width.
        const ImVec2 centre = sceneLine(line, 0.0f);
        const ImGuiWindow* window = findWindow("Scene");
        int first = -1, last = -1;
        for (int y = static_cast<int>(centre.y) - 4; y <= static_cast<int>(centre.y) + 4; ++y) {
            for (int x = static_cast<int>(window->Pos.x); x < static_cast<int>(window->Pos.x + window->Size.x); ++x) {
                const SDL_Color c = frame.at(x, y);
                // Keeps pixels that are clearly red: at least 170, and 70 or more above both green
                // and blue. White or grey text has equal channels and drops out. Uint8 differences
                // are computed as int, so a negative one doesn't wrap.
                if (c.r < 170 || c.r - c.g < 70 || c.r - c.b < 70) continue;
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
        return std::pair{first, last};
    };
    // The component's header is at second_component_line, Updates one line below it and Broken
    // two.
    const auto [first, last] = failurePixels(second_component_line + 2);
    ASSERT_GE(first, 0) << "no failure text on Broken's line";
    // The drawn text can't be read back here, so its width stands in for it: the line must be as
    // wide as the expected message in the current font.
    const float expected = ImGui::CalcTextSize("Broken: InvalidOperationException: broken on purpose").x;
    // The + 1 counts both end pixels; the tolerance covers the blank margin that glyphs have at
    // their sides.
    EXPECT_NEAR(expected, static_cast<float>(last - first + 1), 6.0f) << "the failure's text is not the message";
    // -1 means that no red pixel was found, so the failure's colour is confined to the line of the
    // failing getter.
    EXPECT_LT(failurePixels(second_component_line + 1).first, 0) << "Updates shows a failure";
}

TEST_F(SceneWindow, TheFilterListsTheObjectsWithAComponentOfThatName) {
    const Made mover = make("red.png", 200, 600, 10, 0, "PelkoInspectorTests.Mover");
    make("red.png", 220, 600, 10, 0, "PelkoInspectorTests.Faulty");
    const Made second_mover = make("red.png", 240, 600, 10, 0, "PelkoInspectorTests.Mover");
    openScene();
    // Exactly three, because each TearDown destroys the objects its test made.
    EXPECT_EQ(3u, theEngine().inspector.sceneState().slots.size()) << "unfiltered, the list has every object";

    click(sceneLine(filter_line, 0.5f));
    // Typed in capitals to show that the filter ignores case.
    text(theEngine().main_window.sdl_window, "MOVER");
    frames(2);
    EXPECT_EQ((std::vector<uint32_t>{mover.slot, second_mover.slot}), theEngine().inspector.sceneState().slots);

    // The field still has the focus, so this adds to the text: "MOVERx" is in no component's name.
    // TearDown doesn't empty the filter, so the text outlives this test.
    text(theEngine().main_window.sdl_window, "x");
    frames(2);
    EXPECT_TRUE(theEngine().inspector.sceneState().slots.empty());
}

TEST_F(SceneWindow, DestroyTakesTheSelectedObjectOutAsItsDestroyDoes) {
    static const auto destroyed = sceneMethod<int()>("DestroyedCount");
    const Made doomed = make("red.png", 300, 500, 40, 0, "PelkoInspectorTests.Farewell");
    openScene();
    click({300, 500});
    ASSERT_EQ(selected(), (ObjectRef{doomed.slot, doomed.id}));
    // A count that runs on across objects, so its increase is checked and not its value.
    const int destroyed_before = destroyed(nullptr);

    const ImGuiStyle& style = ImGui::GetStyle();
    // Must equal the header the window draws, character for character, because the button's
    // position follows from its width.
    const std::string header =
        "GameObject " + std::to_string(doomed.id) + ", slot " + std::to_string(doomed.slot);
    const ImVec2 line = sceneLine(object_header_line, 0.0f);
    // Adds up the line from the left: window padding, header text, the gap between items, then the
    // button's own padding plus 4 pixels, which lands inside its label.
    const float button_x = findWindow("Scene")->Pos.x + style.WindowPadding.x + ImGui::CalcTextSize(header.c_str()).x +
                           style.ItemSpacing.x + style.FramePadding.x + 4.0f;
    click({button_x, line.y});
    // live() compares the id as well as the slot, so a new object in the same slot wouldn't pass
    // for this one.
    EXPECT_FALSE(live(doomed)) << "the object lives on";
    EXPECT_EQ(destroyed_before + 1, destroyed(nullptr)) << "its components' OnDestroy did not run";
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(colourAt(presentedFrame(), 300, 500, clear_colour)) << "its sprite is still drawn";
}

TEST_F(SceneWindow, TheListTakesTheFreeHeightAndItsColumnsFitWhatTheyShow) {
    // What an earlier test typed into the filter goes.
    theEngine().inspector.sceneState().filter[0] = '\0';
    make("red.png", 200, 600, 10, 0, "");
    openScene();
    frames(2);
    // An id of more digits than the list has shown so far.
    theEngine().next_object_id = theEngine().next_object_id * 1000 + 1000000;
    const Made longer = make("red.png", 220, 600, 10, 0, "");
    // ImGui fits a column to widths measured in earlier frames, so the longer id needs a few
    // frames before it shows in the layout.
    frames(3);
    const ImGuiWindow* window = findWindow("Scene");
    ASSERT_NE(window, nullptr);
    // Rebuilds the id ImGui gives the table: its name hashed with the window's id as the seed. It
    // has to follow if the table is renamed or moved into another id scope.
    const ImGuiTable* table = ImGui::TableFindByID(ImHashStr("objects", 0, window->ID));
    ASSERT_NE(table, nullptr);
    const float id_width = ImGui::CalcTextSize(std::to_string(longer.id).c_str()).x;
    // Half a pixel of slack, since a column's width is a whole number of pixels while the text's
    // may not be.
    EXPECT_GE(table->Columns[0].WidthGiven + 0.5f, id_width) << "the id column cuts " << longer.id;
    const float bottom = window->InnerRect.Max.y - ImGui::GetStyle().WindowPadding.y;
    EXPECT_NEAR(table->OuterRect.Max.y, bottom, 2.0f) << "the list doesn't reach the window's bottom";
}

class Picking : public InspectorTest {};

TEST_F(Picking, AClickPicksTheTopmostSpriteByZOrderThenSlotAndTurnedShapesByTheirShape) {
    // `low` covers x 270 to 330 and `high` 300 to 360, so 315 lies in both and 285 in `low` alone.
    const Made low = make("red.png", 300, 500, 60, 1, "");
    const Made high = make("blue.png", 330, 500, 60, 2, "");
    openScene();
    const auto pickAt = [](ImVec2 at) {
        click(at);
        return selected();
    };
    EXPECT_EQ(pickAt({315, 500}), (ObjectRef{high.slot, high.id})) << "the higher z-order lies on top";
    EXPECT_EQ(pickAt({285, 500}), (ObjectRef{low.slot, low.id})) << "only the lower one covers this point";
    // Now 0 against 1, so the object made first lies on top, which rules out that the slot alone
    // decides.
    transformOf(high).z_order = 0;
    EXPECT_EQ(pickAt({315, 500}), (ObjectRef{low.slot, low.id})) << "after the z-orders swapped";
    transformOf(high).z_order = 1;
    EXPECT_EQ(pickAt({315, 500}), (ObjectRef{high.slot, high.id})) << "equal z-orders: the later slot lies on top";

    // A bar 200 by 20, turned upright.
    const Made bar = make("red.png", 600, 300, 20, 0, "");
    theEngine().sprites.setSize(bar.slot, {200, 20});
    // Unturned, the bar covers x 500 to 700 and y 290 to 310; turned, x 590 to 610 and y 200 to
    // 400. Hence (600, 380) is inside the turned shape alone and (680, 300) inside the unturned
    // one alone.
    transformOf(bar).rotation_degrees = 90;
    EXPECT_EQ(pickAt({600, 380}), (ObjectRef{bar.slot, bar.id})) << "inside the turned bar";
    EXPECT_TRUE(pickAt({680, 300}).empty()) << "inside the unturned bar only: nothing";

    // The selection is outlined along its turned edges: x 590 to 610.
    pickAt({600, 380});
    const Frame frame = presentedFrame();
    // Accepts the colour within one pixel in each direction, because rounding may put a thin line
    // beside its exact edge.
    const auto outlinedNear = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (near(frame.at(x + dx, y + dy), outline, 8)) return true;
        return false;
    };
    EXPECT_TRUE(outlinedNear(590, 300));
    EXPECT_TRUE(outlinedNear(610, 250));
    EXPECT_TRUE(outlinedNear(600, 200));
    // The centre is 10 pixels from the nearest edge, out of the reach of outlinedNear's one-pixel
    // margin.
    EXPECT_FALSE(outlinedNear(600, 300)) << "the outline is drawn inside the sprite";
}

TEST_F(SceneWindow, TheCollidersToggleOutlinesEveryColliderOverTheGame) {
    openScene();
    // A box of 32 by 32 and a circle of radius 16, their sizes as made, and
    // a trigger box beside them.
    // Left of "Scene", which lies over the window's right side.
    make("red.png", 150, 600, 8, 0, "Pelko.BoxCollider2D");
    make("red.png", 250, 600, 8, 0, "Pelko.CircleCollider2D");
    static const auto make_trigger = sceneMethod<void(float, float)>("MakeTrigger");
    make_trigger(nullptr, 350, 600);
    // The same one-pixel margin as in the picking test, with the colour as a parameter because
    // triggers are drawn in another one.
    const auto outlined = [](const Frame& frame, int x, int y, SDL_Color colour) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (near(frame.at(x + dx, y + dy), colour, 8)) return true;
        return false;
    };
    constexpr SDL_Color collider{90, 255, 90, 255};
    constexpr SDL_Color trigger{80, 200, 255, 255};
    // Points on the shapes' edges, 16 from their centres: the box at x 150 has its sides at 134
    // and 166 and its top at 584, the circle at 250 reaches 266 and 616, and the trigger's top is
    // at 584.
    const struct {
        int x, y;
        SDL_Color colour;
    } edges[] = {{134, 600, collider}, {166, 590, collider}, {150, 584, collider}, {266, 600, collider},
                 {250, 616, collider}, {350, 584, trigger}};

    theEngine().inspector.sceneState().show_colliders = true;
    frames(1);
    Frame frame = presentedFrame();
    for (const auto& edge : edges) EXPECT_TRUE(outlined(frame, edge.x, edge.y, edge.colour)) << edge.x << ", " << edge.y;
    EXPECT_FALSE(outlined(frame, 150, 600, collider)) << "the box is outlined, not filled";

    // The same points are checked without the toggle, which shows that the colours came from the
    // outlines and not from the game.
    theEngine().inspector.sceneState().show_colliders = false;
    frames(1);
    frame = presentedFrame();
    for (const auto& edge : edges) EXPECT_FALSE(outlined(frame, edge.x, edge.y, edge.colour)) << edge.x << ", " << edge.y;
    static const auto destroy_trigger = sceneMethod<void()>("DestroyTrigger");
    // MakeTrigger's object isn't in `made`, so TearDown wouldn't destroy it and it would stay in
    // the pool for the next test.
    destroy_trigger(nullptr);
}

TEST_F(Picking, APickingClickDoesNotReachTheGame) {
    static const auto clicks = sceneMethod<int()>("Clicks");
    make("red.png", 100, 650, 10, 0, "PelkoInspectorTests.ClickCounter");
    const int before = clicks(nullptr);
    openScene();
    // No sprite lies here, so even a click that picks nothing must be kept from the game.
    click({500, 600});
    click({520, 600});
    frames(2);
    EXPECT_EQ(before, clicks(nullptr)) << "the game saw a picking click";

    pressKey(SDL_SCANCODE_F2);
    click({500, 600});
    frames(2);
    // Exactly one more than at the start, so the two earlier clicks weren't merely held back and
    // delivered after closing.
    EXPECT_EQ(before + 1, clicks(nullptr)) << "with \"Scene\" closed the game sees its clicks";
}

class PauseAndStep : public InspectorTest {};

TEST_F(PauseAndStep, PauseStopsAMovingSpriteAndStepMovesItByExactlyOneUpdate) {
    static const auto set_speed = sceneMethod<void(MonoObject*, float)>("SetSpeed");
    const Made mover = make("red.png", 200, 600, 40, 0, "PelkoInspectorTests.Mover");
    // At 60 units a second one update of 1/60 s moves it by exactly 1, which makes a single step
    // easy to tell from two.
    set_speed(nullptr, managed(mover), 60.0f);
    frames(2);
    ASSERT_GT(transformOf(mover).position.x, 200.0f) << "it does not move at all";

    pressKey(SDL_SCANCODE_F6);
    // Read after the key press, since the frames pressKey runs may still move the sprite before
    // the pause takes hold.
    const float paused_at = transformOf(mover).position.x;
    const int64_t paused_frames = theEngine().game_clock.frame_count;
    const double paused_seconds = theEngine().game_clock.total_seconds;
    const Frame before = presentedFrame();
    frames(20);
    const Frame after = presentedFrame();
    EXPECT_EQ(paused_at, transformOf(mover).position.x) << "it moved while paused";
    EXPECT_EQ(paused_frames, theEngine().game_clock.frame_count) << "the clock went on";
    EXPECT_EQ(paused_seconds, theEngine().game_clock.total_seconds);
    // Needed beside the next check: if nothing were drawn, both extents would be {-1, -1} and
    // compare equal.
    EXPECT_NE(-1, redExtent(after, 600).first) << "a paused game is not drawn";
    EXPECT_EQ(redExtent(before, 600), redExtent(after, 600)) << "the sprite moved on screen while paused";

    pressKey(SDL_SCANCODE_F7);
    // More frames than the step needs, so that a step which failed to pause again would show up as
    // a longer way.
    frames(10);
    EXPECT_FLOAT_EQ(paused_at + 1.0f, transformOf(mover).position.x) << "a step is one update of 1/60 s";
    EXPECT_EQ(paused_frames + 1, theEngine().game_clock.frame_count);
    const Frame stepped = presentedFrame();
    EXPECT_EQ(redExtent(before, 600).first + 1, redExtent(stepped, 600).first);

    pressKey(SDL_SCANCODE_F6);
    frames(10);
    // The step left it at paused_at + 1 and ten more updates bring it to at least + 11, past the
    // limit.
    EXPECT_GT(transformOf(mover).position.x, paused_at + 10.0f) << "F6 did not resume";
}

TEST_F(PauseAndStep, TheSceneWindowsButtonsPauseStepAndResume) {
    const Made mover = make("red.png", 200, 600, 40, 0, "PelkoInspectorTests.Mover");
    static const auto set_speed = sceneMethod<void(MonoObject*, float)>("SetSpeed");
    set_speed(nullptr, managed(mover), 60.0f);
    openScene();
    // The first button pauses. Once paused it reads "Resume (F6)", and the same spot resumes
    // further down.
    click(sceneLine(controls_line, 0.05f));
    EXPECT_TRUE(theEngine().main_window.inspector_controls.paused);
    const float paused_at = transformOf(mover).position.x;
    frames(5);
    EXPECT_EQ(paused_at, transformOf(mover).position.x);

    const ImGuiStyle& style = ImGui::GetStyle();
    // The step button follows the first one, whose width depends on its current label: its text,
    // padding on both sides, the gap between items, and 10 pixels into the next button.
    const float step_x = findWindow("Scene")->Pos.x + style.WindowPadding.x +
                         ImGui::CalcTextSize("Resume (F6)").x + style.FramePadding.x * 2 + style.ItemSpacing.x + 10.0f;
    click({step_x, sceneLine(controls_line, 0.0f).y});
    EXPECT_FLOAT_EQ(paused_at + 1.0f, transformOf(mover).position.x);

    click(sceneLine(controls_line, 0.05f));
    frames(5);
    EXPECT_FALSE(theEngine().main_window.inspector_controls.paused);
    // One step and five frames at 1 each come to about 6, so + 4 leaves some room.
    EXPECT_GT(transformOf(mover).position.x, paused_at + 4.0f);
}

class StatsWindow : public InspectorTest {};

TEST_F(StatsWindow, CountsTheGameObjectsSpritesFramesAndTheManagedHeap) {
    make("red.png", 200, 600, 10, 0, "PelkoInspectorTests.Mover");
    make("red.png", 220, 600, 10, 0, "");
    const pelko::game::GameObject& bare = theEngine().createGameObject();  // no sprite
    // The slot is the object's distance from the one in slot 0, which relies on the pool keeping
    // its objects side by side in one array. Listing it in `made` lets TearDown destroy it.
    made.push_back({static_cast<uint32_t>(&bare - &theEngine().game_object_pool.get(0)), bare.id});
    theEngine().main_window.inspector_controls.show_stats_window = true;
    frames(5);
    ASSERT_TRUE(windowShown("Stats"));
    // A reference, so the checks after later frames see the new values without fetching the
    // statistics again.
    const pelko::gui::FrameStats& stats = theEngine().inspector.frameStats();
    EXPECT_EQ(3u, stats.game_objects);
    EXPECT_EQ(2u, stats.sprites);
    EXPECT_GT(stats.update_pass_ms, 0.0);
    EXPECT_GT(stats.draw_pass_ms, 0.0);
    EXPECT_GT(stats.heap_size, 0);
    EXPECT_GT(stats.heap_used, 0);
    EXPECT_GE(stats.filled, 5);
    // The times form a ring of 300 and `next` is where the following one goes. Adding 299 steps
    // back one place without going negative: next 0 gives 299, next 5 gives 4.
    EXPECT_FLOAT_EQ(1000.0f / 60.0f, stats.frame_ms[static_cast<size_t>((stats.next + 299) % 300)])
        << "the last frame's time";

    // Copied by value, because `stats` itself changes with the next frame.
    const int64_t collections = stats.collections;
    mono_gc_collect(mono_gc_max_generation());
    // The statistics are brought up to date by a frame, so the collection shows after this one.
    frames(1);
    EXPECT_GT(stats.collections, collections) << "a full collection is not counted";

    pressKey(SDL_SCANCODE_F6);
    frames(2);
    // Exactly zero, not the time of the last pass before the pause.
    EXPECT_EQ(0.0, stats.update_pass_ms) << "a paused frame has no update pass";
}

}  // namespace
