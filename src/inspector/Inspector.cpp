/*
 * Does the debug UI's share of a game frame: a click becomes a selection, the two windows get
 * their data, the update and draw passes are timed, and outlines go over the finished picture.
 * beginGameFrame decides whether the game updates and notes a start time; updatePassDone and
 * drawPassDone measure from that one shared time, so the three have to run in this order. The
 * selection is kept as a slot with an id, and is checked against the pool again whenever it is
 * outlined.
 */
#include "inspector/Inspector.h"

#include <SDL.h>
#include <cmath>
#include <numbers>
#include <mono/metadata/mono-gc.h>

#include "common/SDLException.h"
#include "common/time.h"
#include "game/GameObjectPool.h"
#include "game/Picking.h"
#include "game/Sprites.h"
#include "gui/GameInput.h"
#include "gui/MainWindow.h"
#include "gui/StatsWindow.h"
#include "physics/PhysicsWorld.h"

namespace pelko::inspector {

namespace {

// Subtracts as integers before converting, so no precision is lost on a large clock value:
// 2,500,000 ns gives 2.5.
double millisecondsSince(int64_t start_ns) {
    return static_cast<double>(getMonotonicTimeNsec() - start_ns) / 1000000.0;
}

}  // namespace

// Keeps a reference only, so the game has to outlive its inspector.
Inspector::Inspector(InspectedGame& game) : game(game) {}

Inspector::~Inspector() = default;

// The inspector's windows belong to the debug UI, which a game's screen hides
// until F1 or F2 shows it.
bool Inspector::sceneShown() const {
    return game.window().inspector_controls.show_scene_window && game.window().show_debug_ui;
}

bool Inspector::statsShown() const {
    return game.window().inspector_controls.show_stats_window && game.window().show_debug_ui;
}

bool Inspector::beginGameFrame(double delta_seconds) {
    gui::InspectorControls& controls = game.window().inspector_controls;
    // Taken even while both windows are closed; 0.016 seconds is stored as 16 ms.
    stats.addFrame(static_cast<float>(delta_seconds * 1000.0));
    // While "Scene" shows, a click in the game picks and is not the game's.
    game.window().game_input.reserveLeftButton(sceneShown());
    if (sceneShown()) {
        // Made on first need, and again after forgetGame has dropped it.
        if (!view) view = std::make_unique<GameSceneView>(game);
        // Before the window is drawn, so the window already gets the selection made by this
        // frame's click.
        pick();
        gui::drawSceneWindow(*view, scene_state, controls, &controls.show_scene_window);
    }
    if (statsShown()) {
        gatherStats();
        gui::drawStatsWindow(stats, &controls.show_stats_window);
    }
    // Asked after the windows are drawn, so what they change in the controls counts for this
    // frame. The answer is kept because updatePassDone needs the same one.
    updating = controls.takeUpdatePass();
    // Fixed for the rest of the frame: the later calls must agree on whether pass_start_ns was
    // set, even if the flag changes meanwhile.
    timing = statsShown();
    if (timing) pass_start_ns = getMonotonicTimeNsec();
    return updating;
}

void Inspector::updatePassDone() {
    if (!timing) return;
    // A paused frame has no update pass.
    stats.update_pass_ms = updating ? millisecondsSince(pass_start_ns) : 0.0;
    // Starts the clock again, so the draw pass is measured without the update pass.
    pass_start_ns = getMonotonicTimeNsec();
}

void Inspector::drawPassDone() {
    // Read before the outlines are drawn, which keeps their cost out of the draw time.
    if (timing) stats.draw_pass_ms = millisecondsSince(pass_start_ns);
    if (sceneShown()) outlineSelection();
    if (sceneShown() && scene_state.show_colliders) outlineColliders();
}

void Inspector::pick() {
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) || !gui::GameInput::pointerOverGame()) return;
    const ImVec2 at = ImGui::GetIO().MousePos;
    const uint32_t slot = game::pickSprite(game.sprites(), game.gameObjects(), {at.x, at.y});
    // A click that hits no sprite clears the selection.
    if (slot == game::GameObjectPool::no_index) {
        scene_state.select({});
        return;
    }
    // The slot alone isn't enough, as another object may take it later; the id tells the two
    // apart.
    scene_state.select({slot, game.gameObjects().get(slot).id});
}

void Inspector::gatherStats() {
    uint32_t live = 0;
    // The pool's iteration also yields entries without an object, which carry no_id.
    for (const game::GameObject& object : game.gameObjects())
        if (object.id != game::GameObject::no_id) ++live;
    stats.game_objects = live;
    stats.sprites = game.sprites().count();
    stats.heap_size = mono_gc_get_heap_size();
    stats.heap_used = mono_gc_get_used_size();
    int64_t collections = 0;
    // Generations count from 0 up to and including the maximum: with a maximum of 1, two counts
    // are added.
    for (int generation = 0; generation <= mono_gc_max_generation(); ++generation)
        collections += mono_gc_collection_count(generation);
    stats.collections = collections;
}

void Inspector::outlineSelection() {
    const gui::ObjectRef selected = scene_state.selected;
    game::GameObjectPool& pool = game.gameObjects();
    // The slot is tested before pool.get, because the selected object may have gone since the
    // click.
    if (selected.empty() || selected.slot >= pool.getCapacity() || !pool.isIndexUsed(selected.slot)) return;
    const game::GameObject& object = pool.get(selected.slot);
    // A used slot with another id holds a different object, and an object without a sprite has
    // nothing to outline.
    if (object.id != selected.id || !game.sprites().has(selected.slot)) return;
    const game::Sprite& sprite = game.sprites().get(selected.slot);
    const auto corners = game::spriteCorners(
        sprite, game::onWindow(game.sprites().currentView(), sprite.screen_space, object.transform));
    // The first corner comes again at the end: five points make four joined lines, a closed
    // outline.
    const SDL_FPoint points[5] = {{corners[0].x, corners[0].y},
                                  {corners[1].x, corners[1].y},
                                  {corners[2].x, corners[2].y},
                                  {corners[3].x, corners[3].y},
                                  {corners[0].x, corners[0].y}};
    SDL_Renderer* renderer = game.window().sdl_renderer;
    SDL_SetRenderDrawColor(renderer, 255, 220, 0, 255);
    if (SDL_RenderDrawLinesF(renderer, points, 5) != 0) PELKO_THROW(gui::SDLException_);
}

void Inspector::outlineColliders() {
    SDL_Renderer* renderer = game.window().sdl_renderer;
    if (renderer == nullptr) return;
    // The colour callback below changes the renderer's draw colour, so the present one is put back
    // at the end.
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    game.physics().forEachCollider([&](const physics::ColliderSettings& collider, game::Vector2 at, float angle) {
        // Triggers in another colour than what collides.
        if (collider.trigger) SDL_SetRenderDrawColor(renderer, 80, 200, 255, 255);
        else SDL_SetRenderDrawColor(renderer, 90, 255, 90, 255);
        const float c = std::cos(angle), s = std::sin(angle);
        // Turns a point of the collider by its angle, then moves it to the body's place: at 90
        // degrees (1, 0) lands at (at.x, at.y + 1).
        const auto place = [&](float x, float y) {
            return SDL_FPoint{at.x + c * x - s * y, at.y + s * x + c * y};
        };
        constexpr int circle_points = 32;
        // One more than the number of segments: the point at i = 32 is a full turn and closes the
        // circle, in steps of 11.25 degrees.
        SDL_FPoint points[circle_points + 1];
        int count = 0;
        if (collider.kind == physics::ShapeKind::circle) {
            for (int i = 0; i <= circle_points; ++i) {
                const float turn = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / circle_points;
                points[count++] = place(collider.offset.x + collider.radius * std::cos(turn),
                                        collider.offset.y + collider.radius * std::sin(turn));
            }
        } else {
            // Half sizes around the centre: a 4 by 2 box has its corners at x = -2 or 2 and y = -1
            // or 1, before the offset.
            const float w = collider.size.x / 2, h = collider.size.y / 2;
            const float corners[5][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}};
            for (const auto& corner : corners)
                points[count++] = place(collider.offset.x + corner[0], collider.offset.y + corner[1]);
        }
        SDL_RenderDrawLinesF(renderer, points, count);
    });
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

// Only the view goes; the selection, window state and stats stay.
void Inspector::forgetGame() { view.reset(); }

}  // namespace pelko::inspector
