// The background dockspace in the engine's real window, used with real SDL
// input: "Debug Options" dragged by its title bar onto the drop targets, and
// what the user then sees, read back from the presented frames. Needs Dear
// ImGui's docking branch; against a tree without it every test is skipped.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "scene/drawTutel.h"
#include "resources/sprite_pixels.h"
#include "support/Docking.h"
#include "support/EngineHost.h"
#include "support/PresentedFrame.h"
#include "support/TestMenu.h"
#include "support/UiInput.h"

namespace {

using pelko::test::Frame;

const SDL_Color clear_colour{35, 35, 50, 255};

pelko::Engine& engine() { return pelko::test::engine(); }

bool inside(const ImRect& rect, int x, int y) {
    return rect.Contains(ImVec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

// The sprite's own colours: its greens and its yellow head.
bool isTurtle(SDL_Color c) { return (c.g > c.r + 15 && c.g > c.b + 15) || pelko::test::isHead(c); }

// What a presented frame shows of the scene beneath the UI in one area.
struct SeeThrough {
    long compared = 0;       // pixels of the area that no UI window covers
    long differing = 0;      // of those, pixels that are not what the scene drew
    long turtle = 0;         // of those, the turtle's
    long clear = 0;          // of those, the clear colour
    long turtle_hidden = 0;  // turtle pixels of the scene that a UI window hides
};

class Dockspace : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef IMGUI_HAS_DOCK
        GTEST_SKIP() << "Dear ImGui " IMGUI_VERSION " has no docking (no IMGUI_HAS_DOCK); "
                        "build with PELKO_IMGUI_DOCKING=<docking tree> to run this";
#endif
        engine().frame_callback = std::make_shared<std::function<void(double)>>([this](double) {
            drawTutel(engine());
            if (read_scene) scene = pelko::test::readFrame(engine().main_window.sdl_renderer);
        });
        ASSERT_NO_FATAL_FAILURE(freshUi());
    }
    void TearDown() override {
        engine().frame_callback.reset();
        engine().main_window.fps_max = 60;
    }

    // A new window and UI context, so no dock layout of an earlier test is
    // left (and none is read from imgui.ini).
    static void freshUi() {
        pelko::test::ensureWindowOpen();
        engine().closeMainWindow();
        pelko::test::ensureWindowOpen();
        // The turtle holds still, upright: every frame shows the same sprite.
        engine().main_window.fps_max = 1000000;
        frames(3);  // new windows take a frame or two to lay themselves out
        ASSERT_TRUE(pelko::test::windowShown("Debug Options"));
    }

    static void frames(int count) { pelko::test::frames(count); }

    // One frame: what it presented, and the scene beneath the UI in `scene`.
    Frame look() {
        read_scene = true;
        Frame frame = pelko::test::presentedFrame();
        read_scene = false;
        return frame;
    }

    static ImGuiID dockspace() { return pelko::test::dockspaceId("bg_window", "bg_dockspace"); }

    static ImRect rectOf(const char* window_name) {
        const ImGuiWindow* window = pelko::test::findWindow(window_name);
        return window ? window->Rect() : ImRect();
    }

    static float menuBarBottom() { return rectOf("##MainMenuBar").Max.y; }

    // Where the named window comes in the order the windows are drawn, back
    // to front; -1 if there is no such window.
    static int drawnAt(const char* window_name) {
        const ImGuiWindow* window = pelko::test::findWindow(window_name);
        for (int i = 0; i < GImGui->Windows.Size; ++i) {
            if (GImGui->Windows[i] == window) return i;
        }
        return -1;
    }

    // Every UI window over the frame but the background and its dockspace.
    static std::vector<ImRect> uiWindows() {
        std::vector<ImRect> rects;
        const ImGuiWindow* background = pelko::test::findWindow("bg_window");
        for (const ImGuiWindow* window : GImGui->Windows) {
            if (window->Active && !window->Hidden && window->RootWindow != background) rects.push_back(window->Rect());
        }
        return rects;
    }

    SeeThrough compare(const Frame& shown, const ImRect& area) const {
        const std::vector<ImRect> windows = uiWindows();
        SeeThrough result;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                if (!inside(area, x, y)) continue;
                const SDL_Color under = scene.at(x, y);
                bool covered = false;
                for (const ImRect& window : windows) covered = covered || inside(window, x, y);
                if (covered) {
                    result.turtle_hidden += isTurtle(under) && !isTurtle(shown.at(x, y));
                    continue;
                }
                ++result.compared;
                result.differing += !pelko::test::near(shown.at(x, y), under, 0);
                result.turtle += isTurtle(under);
                result.clear += pelko::test::near(under, clear_colour, 0);
            }
        }
        return result;
    }

    // The next presented frame over `area`, against the scene beneath it;
    // the figures are printed under `what`.
    SeeThrough lookThrough(const char* what, const ImRect& area) {
        const Frame shown = look();
        EXPECT_EQ(shown.width, 1280) << what << ": no frame presented";
        const SeeThrough s = compare(shown, area);
        std::printf("%s, (%.0f, %.0f) to (%.0f, %.0f): %ld pixels under no window, %ld differ from the scene, "
                    "%ld of them the turtle's and %ld the clear colour; %ld turtle pixels hidden by a window\n",
                    what, area.Min.x, area.Min.y, area.Max.x, area.Max.y, s.compared, s.differing, s.turtle, s.clear,
                    s.turtle_hidden);
        return s;
    }

    // A point on the title bar of "Debug Options" clear of its collapse
    // arrow and close button.
    static ImVec2 debugTitle() {
        const ImRect title = pelko::test::findWindow("Debug Options")->TitleBarRect();
        return {title.Min.x + title.GetWidth() * 0.4f, title.GetCenter().y};
    }

    // Drags "Debug Options" by its title bar to `target`, rests there for a
    // few frames as a hand does while the target shows its preview, and
    // drops it.
    static void dragDebugOptionsTo(ImVec2 target) {
        pelko::test::pressAndDrag(debugTitle(), target, 12);
        frames(2);
        pelko::test::releaseAt(target);
        frames(2);
    }

    static void dockDebugOptionsLeft() {
        const auto root = pelko::test::dockNode(dockspace());
        ASSERT_TRUE(root);
        dragDebugOptionsTo(pelko::test::dropTarget(root->rect, ImGuiDir_Left, true));
        ASSERT_TRUE(pelko::test::dockNodeOf("Debug Options")) << "\"Debug Options\" did not dock";
    }

    bool read_scene = false;
    Frame scene;
};

TEST_F(Dockspace, DockingIsOnAndTheBackgroundWindowHostsTheDockspace) {
    EXPECT_TRUE(pelko::test::dockingEnabled()) << "docking and the see-through payload are configured";
    const ImGuiWindow* background = pelko::test::findWindow("bg_window");
    ASSERT_NE(background, nullptr);
    // The background window's flags, NoDocking among them, in Dear ImGui
    // 1.91's numbering.
    EXPECT_EQ(background->Flags & 0xFFFFF, 0x834BF);

    const auto root = pelko::test::dockNode(dockspace());
    ASSERT_TRUE(root) << "a dock node with the id of \"bg_dockspace\" in \"bg_window\"";
    EXPECT_EQ(root->parent, 0u);
    EXPECT_TRUE(root->central) << "an empty dockspace is its own central node";
    EXPECT_EQ(root->windows, 0);
    EXPECT_EQ(pelko::test::windowHosting(dockspace()), background) << "the dockspace is drawn inside \"bg_window\"";
    EXPECT_FALSE(pelko::test::isDocked("Debug Options"));
}

TEST_F(Dockspace, CoversTheWindowUnderTheMenuBarAndItsEmptyCentreIsSeeThrough) {
    const auto central = pelko::test::centralNodeOf(dockspace());
    ASSERT_TRUE(central);
    const float bar = menuBarBottom();
    EXPECT_GT(bar, 16.0f);
    EXPECT_EQ(central->rect.Min.x, 0.0f);
    EXPECT_EQ(central->rect.Min.y, bar) << "the dockspace starts right under the menu bar";
    EXPECT_EQ(central->rect.Max.x, 1280.0f);
    EXPECT_EQ(central->rect.Max.y, 720.0f);

    const SeeThrough s = lookThrough("empty dockspace", central->rect);
    EXPECT_EQ(s.differing, 0) << "the UI draws nothing over its empty central node";
    EXPECT_GT(s.turtle, 20000) << "the turtle shows through";
    EXPECT_GT(s.clear, 500000) << "the clear colour shows through";

    // A click there, on the turtle and beside it, reaches nothing of the UI.
    const ImGuiWindow* background = pelko::test::findWindow("bg_window");
    SDL_Window* window = engine().main_window.sdl_window;
    for (const ImVec2 at : {ImVec2(300, 420), ImVec2(1000, 500)}) {
        pelko::test::moveMouse(window, at);
        frames(2);
        EXPECT_EQ(GImGui->HoveredWindow, nullptr) << "over (" << at.x << ", " << at.y << ")";
        EXPECT_FALSE(ImGui::GetIO().WantCaptureMouse);
        pelko::test::mouseButton(window, at, true);
        frames(1);
        EXPECT_FALSE(ImGui::GetIO().WantCaptureMouse) << "the UI takes the pressed mouse";
        EXPECT_EQ(GImGui->ActiveId, 0u);
        pelko::test::mouseButton(window, at, false);
        frames(1);
        EXPECT_NE(GImGui->NavWindow, background) << "the click focused the background";
    }
}

TEST_F(Dockspace, DebugOptionsDraggedOntoTheLeftEdgeTargetDocksThere) {
    const auto root = pelko::test::dockNode(dockspace());
    ASSERT_TRUE(root);
    const ImVec2 target = pelko::test::dropTarget(root->rect, ImGuiDir_Left, true);
    const float width = rectOf("Debug Options").GetWidth();

    // The background of "Debug Options" along its bottom padding, blended
    // over the scene with `alpha`: a count of the pixels checked and of those
    // that match.
    const ImVec4 background = ImGui::GetStyleColorVec4(ImGuiCol_WindowBg);
    const auto blendedBottom = [&](const Frame& shown, float alpha) {
        const ImRect window = rectOf("Debug Options");
        const int y = static_cast<int>(window.Max.y) - 4;
        const auto mix = [&](float ui, Uint8 beneath) {
            return static_cast<Uint8>(ui * 255.0f * alpha + static_cast<float>(beneath) * (1.0f - alpha) + 0.5f);
        };
        int checked = 0, matching = 0;
        // Clear of the border on the left and of the resize grip on the right.
        for (int x = static_cast<int>(window.Min.x) + 8; x < static_cast<int>(window.Max.x) - 40; ++x) {
            if (x < 0 || x >= shown.width || y < 0 || y >= shown.height) continue;
            const SDL_Color under = scene.at(x, y);
            const SDL_Color blended{mix(background.x, under.r), mix(background.y, under.g),
                                    mix(background.z, under.b), 255};
            ++checked;
            matching += pelko::test::near(shown.at(x, y), blended, 2);
        }
        return std::pair{checked, matching};
    };
    const auto [rest_checked, rest_matching] = blendedBottom(look(), background.w);
    EXPECT_GT(rest_checked, 200);
    EXPECT_EQ(rest_matching, rest_checked) << "at rest the window's background has alpha " << background.w;

    // On the way: over the dockspace, away from its drop targets, where no
    // docking preview is drawn over the window, it is drawn see-through.
    const ImVec2 on_the_way(700, 300);
    pelko::test::pressAndDrag(debugTitle(), on_the_way, 8);
    frames(2);
    ASSERT_TRUE(GImGui->DragDropActive) << "dragging the title bar drags the window for docking";
    const auto [drag_checked, drag_matching] = blendedBottom(look(), background.w * 0.5f);
    EXPECT_GT(drag_checked, 200);
    EXPECT_EQ(drag_matching, drag_checked) << "dragged, the window's background has half its alpha";

    pelko::test::moveAlong(on_the_way, target, 8);
    frames(2);
    pelko::test::releaseAt(target);
    frames(2);

    const auto node = pelko::test::dockNodeOf("Debug Options");
    ASSERT_TRUE(node) << "\"Debug Options\" is docked";
    EXPECT_EQ(node->root, dockspace()) << "into \"bg_dockspace\"";
    EXPECT_EQ(node->parent, dockspace()) << "as a child of the dockspace's root";
    EXPECT_FALSE(node->central);
    EXPECT_EQ(node->windows, 1);
    EXPECT_EQ(node->rect.Min.x, 0.0f) << "on the left edge";
    EXPECT_EQ(node->rect.Min.y, menuBarBottom());
    EXPECT_EQ(node->rect.Max.y, 720.0f);
    EXPECT_NEAR(node->rect.GetWidth(), width, 1.0f) << "as wide as the window was";

    const auto central = pelko::test::centralNodeOf(dockspace());
    ASSERT_TRUE(central);
    EXPECT_EQ(central->windows, 0);
    EXPECT_EQ(central->parent, dockspace());
    EXPECT_GT(central->rect.Min.x, node->rect.Max.x) << "the central node lies right of it";
    EXPECT_EQ(central->rect.Max.x, 1280.0f);
    EXPECT_EQ(central->rect.Max.y, 720.0f);

    const SeeThrough centre = lookThrough("central node beside \"Debug Options\" docked left", central->rect);
    EXPECT_EQ(centre.differing, 0) << "the central area stays see-through";
    EXPECT_GT(centre.turtle, 1000) << "the turtle shows where nothing covers it";
    EXPECT_GT(centre.clear, 400000);
    const SeeThrough docked = lookThrough("\"Debug Options\" docked left", node->rect);
    EXPECT_EQ(docked.compared, 0) << "the docked window covers its node";
    EXPECT_GT(docked.turtle_hidden, 1000) << "and hides the turtle beneath it";
}

TEST_F(Dockspace, DebugOptionsDroppedOnTheCentreTargetDocksIntoTheCentralNode) {
    const auto root = pelko::test::dockNode(dockspace());
    ASSERT_TRUE(root);
    dragDebugOptionsTo(pelko::test::dropTarget(root->rect, ImGuiDir_None, false));

    const auto node = pelko::test::dockNodeOf("Debug Options");
    ASSERT_TRUE(node) << "\"Debug Options\" is docked";
    const auto central = pelko::test::centralNodeOf(dockspace());
    ASSERT_TRUE(central);
    EXPECT_EQ(node->id, central->id) << "into the central node";
    EXPECT_EQ(node->root, dockspace());
    EXPECT_TRUE(node->central);
    EXPECT_EQ(central->windows, 1);
    EXPECT_EQ(rectOf("Debug Options").Min.x, root->rect.Min.x);
    EXPECT_EQ(rectOf("Debug Options").Min.y, root->rect.Min.y);
    EXPECT_EQ(rectOf("Debug Options").GetWidth(), root->rect.GetWidth()) << "it fills the dockspace";
    EXPECT_EQ(rectOf("Debug Options").GetHeight(), root->rect.GetHeight());

    // The central node is no longer empty: it shows the window, and the
    // mouse over it belongs to the UI.
    const SeeThrough s = lookThrough("\"Debug Options\" docked in the central node", central->rect);
    EXPECT_EQ(s.compared, 0);
    EXPECT_GT(s.turtle_hidden, 20000) << "the turtle is hidden";
    pelko::test::moveMouse(engine().main_window.sdl_window, ImVec2(1000, 500));
    frames(2);
    EXPECT_TRUE(ImGui::GetIO().WantCaptureMouse);
    ASSERT_NE(GImGui->HoveredWindow, nullptr);
    EXPECT_STREQ(GImGui->HoveredWindow->RootWindow->Name, "Debug Options");
}

TEST_F(Dockspace, TheBackgroundWindowIsNeverDocked) {
    const ImGuiWindow* background = pelko::test::findWindow("bg_window");
    ASSERT_NE(background, nullptr);

    // It carries NoDocking (see the first test). With a window docked into its dockspace the background stays what it
    // was: undocked, the whole window, beneath the other windows, hosting
    // the dockspace; clicking the docked window does not change that.
    ASSERT_NO_FATAL_FAILURE(dockDebugOptionsLeft());
    pelko::test::click(debugTitle());
    frames(1);
    EXPECT_FALSE(pelko::test::isDocked("bg_window"));
    EXPECT_EQ(rectOf("bg_window").Min.x, 0.0f);
    EXPECT_EQ(rectOf("bg_window").Min.y, 0.0f);
    EXPECT_EQ(rectOf("bg_window").GetWidth(), 1280.0f);
    EXPECT_EQ(rectOf("bg_window").GetHeight(), 720.0f);
    EXPECT_LT(drawnAt("bg_window"), drawnAt("Debug Options")) << "the background is drawn first";
    EXPECT_EQ(pelko::test::windowHosting(dockspace()), background);
}

TEST_F(Dockspace, TheTestMenuReportsEachTextWhileAWindowIsDocked) {
    ASSERT_NO_FATAL_FAILURE(dockDebugOptionsLeft());
    const ImGuiID docked_in = pelko::test::dockNodeOf("Debug Options")->id;
    for (const pelko::test::TestMenuReport& c : pelko::test::testMenuReports()) {
        testing::internal::CaptureStderr();
        pelko::test::chooseTestMenuItem(c.row);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(reported.starts_with(c.starts)) << reported;
        EXPECT_TRUE(reported.ends_with(c.ends)) << reported;

        frames(2);
        EXPECT_TRUE(pelko::test::windowShown("ERROR")) << "row " << c.row;
        const auto node = pelko::test::dockNodeOf("Debug Options");
        ASSERT_TRUE(node) << "the failure undocked \"Debug Options\"";
        EXPECT_EQ(node->id, docked_in);
        EXPECT_FALSE(pelko::test::isDocked("ERROR"));
        pelko::test::click(pelko::test::closeButtonOf("ERROR"));
        frames(1);
        EXPECT_FALSE(pelko::test::windowShown("ERROR")) << "row " << c.row;
    }
}

}  // namespace
