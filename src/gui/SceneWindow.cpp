/*
 * Draws the "Scene" window: a line of controls, a filtered table of game objects and, for the
 * selected one, sections that edit its transform and components. In every frame that the window is
 * open, the values shown are read anew through SceneView and edits are written back through it at
 * once. What has to outlast a frame, such as the selection, the filter and the failure texts,
 * lives in SceneWindowState. The steps run in a fixed order: a dead selection is dropped, the
 * slots are listed, the table is drawn and may change the selection, and the sections come last.
 */
#include "gui/SceneWindow.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pelko::gui {

namespace {

constexpr ImVec4 failure_colour{1.0f, 0.45f, 0.4f, 1.0f};

// The failure goes through "%s", so a percent sign in it is printed rather than taken as a format.
void showFailure(const char* name, const std::string& failure) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(failure_colour, "%s: %s", name, failure.c_str());
}

// Text fields are written when Enter is pressed, so that a half-typed value
// never reaches the game.
bool editText(const char* label, const std::string& current, bool is_null, char (&buffer)[shown_text_bytes + 1]) {
    // Refilling the buffer in every frame doesn't disturb typing, because Dear ImGui keeps its own
    // copy of the text while the field is active. One byte is left for the terminator: of 300
    // bytes, the first 255 are shown.
    const size_t length = std::min(current.size(), sizeof(buffer) - 1);
    std::memcpy(buffer, current.data(), length);
    buffer[length] = '\0';
    return ImGui::InputTextWithHint(label, is_null ? "null" : "", buffer, sizeof(buffer),
                                    ImGuiInputTextFlags_EnterReturnsTrue);
}

// A NaN, of either sign, reads "NaN", as .NET writes it, rather than the C
// library's "-nan".
bool isNaN(const MemberField& field, const FieldValue& value) {
    // The value is raw bytes, so it is copied into a variable of its real type before it is
    // tested. Types other than float and double fall through to false, having no NaN.
    if (field.data_type == ImGuiDataType_Float) {
        float number;
        std::memcpy(&number, value.bytes, sizeof(number));
        return std::isnan(number);
    }
    if (field.data_type == ImGuiDataType_Double) {
        double number;
        std::memcpy(&number, value.bytes, sizeof(number));
        return std::isnan(number);
    }
    return false;
}

// Draws the sections of one object and is made anew for each frame. `object` is a copy of the
// selection, so it goes on naming the same object after header has cleared state.selected. The
// text fields share `buffer`, which works because editText fills it again for each of them and the
// result is used before the next one is drawn.
class Sections {
public:
    Sections(SceneView& view, SceneWindowState& state) : view(view), state(state), object(state.selected) {}

    void header() {
        ImGui::AlignTextToFramePadding();
        ImGui::Text("GameObject %llu, slot %u", static_cast<unsigned long long>(object.id), object.slot);
        ImGui::SameLine();
        if (ImGui::Button("Destroy")) {
            // The object is gone even when one of its OnDestroy threw.
            const std::string failure = view.destroy(object);
            // Clears the selection in the middle of the frame, so the caller must look at
            // state.selected again before drawing further sections. The failure is shown from the
            // next frame on, since its line is drawn above this header.
            state.select({});
            state.destroy_failure = failure;
        }
    }

    // The widgets edit a local copy, and a change to one field writes the whole set back. A
    // collapsed section returns before the game is asked for anything.
    void transform() {
        TransformFields fields;
        if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) return;
        if (!view.readTransform(object, fields)) return;
        bool changed = ImGui::DragFloat2("Position", fields.position, 1.0f);
        // `|=` rather than `||`, which would skip drawing the remaining widgets once one had
        // changed.
        changed |= ImGui::DragScalar("RotationDegrees", ImGuiDataType_Double, &fields.rotation_degrees, 1.0f);
        changed |= ImGui::DragFloat2("Scale", fields.scale, 0.01f);
        // The speed is per pixel dragged, so a ZOrder step of 1 takes about five pixels.
        changed |= ImGui::DragInt("ZOrder", &fields.z_order, 0.2f);
        if (changed) view.writeTransform(object, fields);
    }

    void components() {
        const int count = view.componentCount(object);
        // The count is taken once, so describeComponent is what ends the loop if components
        // disappear meanwhile.
        for (int component = 0; component < count; ++component) {
            ComponentInfo info;
            if (!view.describeComponent(object, component, info)) break;
            // Keeps the widget ids of two components apart when they share a type name or member
            // names.
            ImGui::PushID(component);
            if (ImGui::CollapsingHeader(info.type_name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                if (info.is_sprite_renderer) sprite();
                else if (info.members != nullptr) members(component, info.type_name, *info.members);
            }
            ImGui::PopID();
            // Writing a member can run game code that destroys the object. The check comes after
            // PopID so that leaving early keeps the id stack balanced.
            if (!view.isLive(object)) return;
        }
    }

private:
    void sprite() {
        SpriteFields fields;
        if (!view.readSprite(object, fields)) return;
        // An empty texture name is passed as null, so the field shows the "null" hint when there
        // is no texture.
        if (editText("Texture", fields.texture, fields.texture.empty(), buffer)) {
            // GetItemID names the widget drawn last, here the text field. The result is filed
            // under that id, which lets failureOf find it below and in later frames.
            writeResult(ImGui::GetItemID(), view.setSpriteTexture(object, buffer));
        }
        failureOf(ImGui::GetItemID(), "Texture");
        if (ImGui::DragFloat2("Size", fields.size, 1.0f)) view.setSpriteSize(object, fields.size[0], fields.size[1]);
        if (ImGui::Checkbox("Visible", &fields.visible)) view.setSpriteVisible(object, fields.visible);
        if (ImGui::ColorEdit4("Color", fields.color)) view.setSpriteColor(object, fields.color);
        if (ImGui::DragInt4("Source", fields.source)) writeResult(ImGui::GetItemID(), view.setSpriteSource(object, fields.source));
        failureOf(ImGui::GetItemID(), "Source");
    }

    // Draws one row per member: a remembered failure, a fresh read failure, or an editor for the
    // value just read.
    void members(int component, const std::string& type_name, const std::vector<MemberField>& fields) {
        for (int index = 0; index < static_cast<int>(fields.size()); ++index) {
            const MemberField& field = fields[static_cast<size_t>(index)];
            // A getter that threw is not called again in every frame; its stored text is shown
            // until the record is cleared.
            if (const SceneWindowState::FailedMember* failed = state.failedMember(component, type_name, index)) {
                showFailure(field.name.c_str(), failed->failure);
                continue;
            }
            FieldValue value;
            std::string failure;
            if (!view.readMember(object, component, index, value, failure)) {
                // Shown before the next line moves the text away, which leaves `failure` without
                // dependable contents.
                showFailure(field.name.c_str(), failure);
                state.failed_members.push_back({component, type_name, index, std::move(failure)});
                continue;
            }
            // A disabled widget reports no change, so a read-only member doesn't get as far as
            // writeMember.
            ImGui::BeginDisabled(!field.writable);
            const bool changed = edit(field, value);
            ImGui::EndDisabled();
            // Taken before anything else is drawn, as the next item would replace it.
            const ImGuiID id = ImGui::GetItemID();
            if (changed) {
                std::string write_failure;
                // A new value may be what a failed getter was missing.
                if (view.writeMember(object, component, index, value, write_failure)) state.failed_members.clear();
                // Called after a success too: the empty text then removes an earlier failure of
                // this same widget.
                writeResult(id, write_failure);
            }
            failureOf(id, field.name.c_str());
        }
    }

    // Edits `value` in place; true when the user changed it.
    bool edit(const MemberField& field, FieldValue& value) {
        const char* name = field.name.c_str();
        switch (field.kind) {
            case MemberField::Kind::Number: {
                const bool integer = field.data_type != ImGuiDataType_Float && field.data_type != ImGuiDataType_Double;
                // DragScalar works directly on the raw bytes as data_type describes them. A null
                // format selects the type's default, while "NaN" has no placeholder and is
                // displayed as it stands.
                return ImGui::DragScalar(name, field.data_type, value.bytes, integer ? 0.2f : 0.1f, nullptr, nullptr,
                                         isNaN(field, value) ? "NaN" : nullptr);
            }
            case MemberField::Kind::Boolean: {
                bool on = value.bytes[0] != 0;
                if (!ImGui::Checkbox(name, &on)) return false;
                value.bytes[0] = on ? 1 : 0;
                return true;
            }
            case MemberField::Kind::String: {
                if (!editText(name, value.text, value.is_null, buffer)) return false;
                value.text = buffer;
                // Pressing Enter in an empty field thus turns a null string into an empty one.
                value.is_null = false;
                return true;
            }
            case MemberField::Kind::Enum: return editEnum(field, value);
            case MemberField::Kind::Vector2:
                return ImGui::DragFloat2(name, reinterpret_cast<float*>(value.bytes), 0.1f);
            case MemberField::Kind::Color: {
                if (!field.byte_channels) return ImGui::ColorEdit4(name, reinterpret_cast<float*>(value.bytes));
                float channels[4];
                // Byte channels go to floats for the editor and come back rounded: 128 becomes
                // about 0.502, and 0.502 * 255 + 0.5 is about 128.5, stored as 128. Without the
                // 0.5, a product just under 128 would be cut to 127. The clamp keeps the result
                // within a byte.
                for (int i = 0; i < 4; ++i) channels[i] = static_cast<float>(value.bytes[i]) / 255.0f;
                if (!ImGui::ColorEdit4(name, channels)) return false;
                for (int i = 0; i < 4; ++i)
                    value.bytes[i] = static_cast<unsigned char>(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
                return true;
            }
        }
        return false;
    }

    // Widens the value by its own type so that it compares equal to the choices' int64_t values.
    // The byte 0xFF is -1 as S8 but 255 as U8. 64-bit types take the default branch.
    static int64_t enumValueOf(const MemberField& field, const FieldValue& value) {
        switch (field.data_type) {
            case ImGuiDataType_S8: return *reinterpret_cast<const int8_t*>(value.bytes);
            case ImGuiDataType_U8: return *reinterpret_cast<const uint8_t*>(value.bytes);
            case ImGuiDataType_S16: return *reinterpret_cast<const int16_t*>(value.bytes);
            case ImGuiDataType_U16: return *reinterpret_cast<const uint16_t*>(value.bytes);
            case ImGuiDataType_S32: return *reinterpret_cast<const int32_t*>(value.bytes);
            case ImGuiDataType_U32: return *reinterpret_cast<const uint32_t*>(value.bytes);
            default: return *reinterpret_cast<const int64_t*>(value.bytes);
        }
    }

    bool editEnum(const MemberField& field, FieldValue& value) {
        const int64_t current = enumValueOf(field, value);
        const char* preview = nullptr;
        // The loop runs to the end, so of several names with the same value the last one becomes
        // the preview.
        for (const EnumChoice& choice : field.choices)
            if (choice.value == current) preview = choice.name.c_str();
        // A value that no choice has, such as 3 among choices 1, 2 and 4, is shown as its number.
        // The buffer is declared out here because `preview` may point into it when BeginCombo
        // runs.
        char number[32];
        if (preview == nullptr) {
            std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(current));
            preview = number;
        }
        bool changed = false;
        if (ImGui::BeginCombo(field.name.c_str(), preview)) {
            for (const EnumChoice& choice : field.choices) {
                // Picking the choice that is already current counts as a change too, and is
                // written.
                if (ImGui::Selectable(choice.name.c_str(), choice.value == current)) {
                    // Little-endian: the low bytes of the value are the
                    // value of the narrower types.
                    std::memcpy(value.bytes, &choice.value, sizeof(choice.value));
                    changed = true;
                }
            }
            ImGui::EndCombo();
        }
        return changed;
    }

    // There is room for one failure at a time: a new one replaces the last, whichever widget it
    // came from. A success clears the record only when it belongs to the same widget, so editing
    // one field leaves another's failure in view. An id of 0 stands for none.
    void writeResult(ImGuiID id, const std::string& failure) {
        if (!failure.empty()) {
            state.edit_failure = failure;
            state.edit_failure_id = id;
        } else if (state.edit_failure_id == id) {
            state.edit_failure.clear();
            state.edit_failure_id = 0;
        }
    }

    void failureOf(ImGuiID id, const char* name) {
        if (state.edit_failure_id == id && !state.edit_failure.empty()) showFailure(name, state.edit_failure);
    }

    SceneView& view;
    SceneWindowState& state;
    const ObjectRef object;
    char buffer[shown_text_bytes + 1]{};
};

void controlsLine(InspectorControls& controls, size_t listed) {
    // Dear ImGui builds the id from "###pause" alone, so it stays the same button when its label
    // changes between "Pause" and "Resume".
    if (ImGui::Button(controls.paused ? "Resume (F6)###pause" : "Pause (F6)###pause")) controls.togglePause();
    ImGui::SameLine();
    if (ImGui::Button("Step (F7)")) controls.step();
    ImGui::SameLine();
    if (ImGui::Button("Stats")) controls.show_stats_window = !controls.show_stats_window;
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::Text("%zu game objects listed", listed);
}

void objectList(SceneView& view, SceneWindowState& state) {
    // The last line needs no spacing after it: ten lines of height 20 with spacing 4 would come to
    // 10 * 24 - 4 = 236.
    const ImGuiStyle& style = ImGui::GetStyle();
    // Browsing, the list takes the window's free height; with a selection
    // it keeps scene_list_rows lines and leaves the rest to the selection.
    float height =
        static_cast<float>(scene_list_rows) * (ImGui::GetFrameHeight() + style.ItemSpacing.y) - style.ItemSpacing.y;
    if (state.selected.empty()) {
        // Keeps one line free under the table for the destroy failure, which drawSceneWindow draws
        // there.
        const float below = state.destroy_failure.empty() ? 0.0f : ImGui::GetFrameHeightWithSpacing();
        height = std::max(height, ImGui::GetContentRegionAvail().y - below);
    }
    const ImGuiTableFlags flags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuter |
                                  ImGuiTableFlags_BordersV | ImGuiTableFlags_Resizable;
    // EndTable may be called only when BeginTable returned true. Returning here also leaves
    // scroll_to_selected set for a later frame.
    if (!ImGui::BeginTable("objects", 5, flags, ImVec2(0.0f, height))) return;
    ImGui::TableSetupScrollFreeze(0, 1);
    // Fixed columns that can't be resized fit their contents in every frame.
    // The id is a selectable that spans the row, which counts for no
    // column's contents: its column is as wide as the longest id shown yet.
    const ImGuiTableColumnFlags fitted = ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize;
    // Room for the 20 digits of the largest 64-bit id and the terminator.
    char widest_id[24];
    std::snprintf(widest_id, sizeof(widest_id), "%llu", static_cast<unsigned long long>(state.widest_id));
    // The column is set up before its rows are drawn, so a longer id met below widens it from the
    // next frame on.
    ImGui::TableSetupColumn("id", fitted, std::max(ImGui::CalcTextSize(widest_id).x, ImGui::CalcTextSize("id").x));
    ImGui::TableSetupColumn("slot", fitted);
    ImGui::TableSetupColumn("components", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("position", fitted);
    ImGui::TableSetupColumn("z", fitted);
    ImGui::TableHeadersRow();

    int selected_row = -1;
    if (state.scroll_to_selected && !state.selected.empty()) {
        // The binary search relies on listObjects giving the slots in ascending order. A selection
        // that the filter hides isn't found, and the scroll request then waits until it is listed
        // again.
        const auto found = std::lower_bound(state.slots.begin(), state.slots.end(), state.selected.slot);
        if (found != state.slots.end() && *found == state.selected.slot)
            selected_row = static_cast<int>(found - state.slots.begin());
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(state.slots.size()));
    // The clipper hands out just the rows in view, which spares describing the rest. The selected
    // row is added even when out of view, because SetScrollHereY can scroll only to a row that is
    // drawn.
    if (selected_row >= 0) clipper.IncludeItemByIndex(selected_row);
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const uint32_t slot = state.slots[static_cast<size_t>(row)];
            ObjectRow described;
            // Skipped before TableNextRow, so a slot without a live object leaves no empty row.
            if (!view.describeRow(slot, described)) continue;
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::PushID(static_cast<int>(slot));
            const ObjectRef object{slot, described.id};
            state.widest_id = std::max(state.widest_id, described.id);
            char id_text[24];
            std::snprintf(id_text, sizeof(id_text), "%llu", static_cast<unsigned long long>(described.id));
            // Compares slot and id together, so a new object in a reused slot doesn't appear
            // selected.
            if (ImGui::Selectable(id_text, state.selected == object, ImGuiSelectableFlags_SpanAllColumns)) {
                state.select(object);
                // A row that was clicked is already in view, so a pending scroll is dropped.
                state.scroll_to_selected = false;
            }
            // Scrolls to the item drawn last, so it has to follow the selectable directly.
            if (row == selected_row) ImGui::SetScrollHereY();
            ImGui::PopID();
            ImGui::TableNextColumn();
            ImGui::Text("%u", slot);
            ImGui::TableNextColumn();
            // A named object shows its name, then what it is made of.
            if (described.name != nullptr && !described.name->empty()) {
                ImGui::TextUnformatted(described.name->c_str());
                ImGui::SameLine();
                ImGui::TextDisabled("%s", described.components->c_str());
            } else {
                ImGui::TextUnformatted(described.components->c_str());
            }
            ImGui::TableNextColumn();
            ImGui::Text("%.1f, %.1f", static_cast<double>(described.position[0]),
                        static_cast<double>(described.position[1]));
            ImGui::TableNextColumn();
            ImGui::Text("%d", described.z_order);
        }
    }
    ImGui::EndTable();
    if (selected_row >= 0) state.scroll_to_selected = false;
}

}  // namespace

void drawSceneWindow(SceneView& view, SceneWindowState& state, InspectorControls& controls, bool* open) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The offset is the width of 460 plus a margin of 10: in a work area 1280 wide, the window
    // spans 810 to 1270. Both settings apply only while no placement for the window has been
    // saved.
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x - 470.0f, viewport->WorkPos.y + 10.0f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460.0f, 680.0f), ImGuiCond_FirstUseEver);
    // Begin returns false when the window is collapsed, and End is still due then. The object list
    // isn't refreshed in such a frame.
    if (!ImGui::Begin("Scene", open, 0)) {
        ImGui::End();
        return;
    }
    // Done before anything is drawn, since the game may have destroyed the object since the last
    // frame.
    if (!state.selected.empty() && !view.isLive(state.selected)) state.select({});
    // Uses the filter as the last frame left it; text typed into the field below takes effect in
    // the next one.
    view.listObjects(state.filter, state.slots);

    controlsLine(controls, state.slots.size());
    ImGui::SameLine();
    ImGui::Checkbox("Colliders", &state.show_colliders);
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter by component type", state.filter, sizeof(state.filter));
    objectList(view, state);
    if (!state.destroy_failure.empty()) showFailure("Destroy", state.destroy_failure);

    if (!state.selected.empty()) {
        Sections sections(view, state);
        sections.header();
        // Asked again because the "Destroy" button in header may just have cleared the selection,
        // while `sections` still holds the destroyed object.
        if (!state.selected.empty()) {
            sections.transform();
            sections.components();
        }
    }
    ImGui::End();
}

}  // namespace pelko::gui
