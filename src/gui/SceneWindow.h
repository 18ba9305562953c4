#pragma once

#include <string>
#include <vector>

#include "gui/InspectorControls.h"
#include "gui/SceneView.h"

namespace pelko::gui {

// Rows of the game object list that show at once while an object is
// selected; with none selected the list takes the window's free height.
constexpr int scene_list_rows = 5;

// What the "Scene" window keeps from frame to frame.
struct SceneWindowState {
    ObjectRef selected{};
    char filter[64] = "";
    // The listed slots of this frame; room for every slot is taken once.
    std::vector<uint32_t> slots{};
    // The largest id the list has shown, which its id column fits.
    uint64_t widest_id = 0;
    // The list brings the selection into view in the next frame.
    bool scroll_to_selected = false;
    // The last write that failed, shown beside its field until another
    // write to it succeeds or the selection changes.
    std::string edit_failure{};
    unsigned edit_failure_id = 0;
    std::string destroy_failure{};
    // The members of the selection whose getter failed, each with its
    // failure: shown as it was and not called again (a getter that
    // overflows the stack or waits for the watchdog costs a frame each
    // time) until the selection changes or one of its members is written.
    struct FailedMember {
        int component;
        std::string type_name;
        int member;
        std::string failure;
    };
    std::vector<FailedMember> failed_members{};
    // Every collider's outline drawn over the game.
    bool show_colliders = false;

    void select(ObjectRef object) {
        if (object == selected) return;
        selected = object;
        scroll_to_selected = true;
        edit_failure.clear();
        destroy_failure.clear();
        failed_members.clear();
    }

    const FailedMember* failedMember(int component, const std::string& type_name, int member) const {
        for (const FailedMember& failed : failed_members)
            if (failed.component == component && failed.member == member && failed.type_name == type_name)
                return &failed;
        return nullptr;
    }
};

// The "Scene" window: the pause and step buttons, the filtered list of live
// game objects and the selected object's transform, sprite and components,
// all editable. Its close button writes false to *open. Every line is one
// frame high: controls, filter, the list (scene_list_rows lines while an
// object is selected), then the selected object's header line and its
// sections.
void drawSceneWindow(SceneView& view, SceneWindowState& state, InspectorControls& controls, bool* open);

}  // namespace pelko::gui
