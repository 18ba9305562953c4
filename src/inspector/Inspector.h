#pragma once

#include <cstdint>
#include <memory>

#include "gui/FrameStats.h"
#include "gui/SceneWindow.h"
#include "inspector/GameSceneView.h"

namespace pelko::inspector {

// The inspector of a running game: the "Scene" and "Stats" windows, picking
// a sprite with a click in the game, the selected sprite's outline, pause
// and step. Each frame of the game calls beginGameFrame after the UI frame
// has begun, then updatePassDone and drawPassDone after those passes. With
// both windows closed that is a few flags and one stored number a frame.
class Inspector {
public:
    explicit Inspector(InspectedGame& game);
    ~Inspector();

    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // Picks, draws the windows and says whether this frame runs the game's
    // update pass: not while paused, unless a step was asked for.
    bool beginGameFrame(double delta_seconds);
    void updatePassDone();
    // Outlines the selected object's sprite over the sprites, and every
    // collider when "Scene" asks for them.
    void drawPassDone();

    // Drops what it took from the game's code, which is about to be
    // unloaded; taken anew when next needed.
    void forgetGame();

    gui::SceneWindowState& sceneState() { return scene_state; }
    const gui::FrameStats& frameStats() const { return stats; }

private:
    bool sceneShown() const;
    bool statsShown() const;
    void pick();
    void gatherStats();
    void outlineSelection();
    void outlineColliders();

    InspectedGame& game;
    std::unique_ptr<GameSceneView> view;
    gui::SceneWindowState scene_state;
    gui::FrameStats stats;
    // This frame runs the update pass; the passes are timed for "Stats".
    bool updating = true;
    bool timing = false;
    int64_t pass_start_ns = 0;
};

}  // namespace pelko::inspector
