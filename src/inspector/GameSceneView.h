#pragma once

#include <map>
#include <string>
#include <vector>

#include "gui/SceneView.h"
#include "inspector/InspectedGame.h"
#include "mono/Reflection.h"
#include "mono/mono.h"

namespace pelko::inspector {

// The "Scene" window's view of a running game: transforms and sprites
// straight from the engine's own data, components through the runtime's
// reflection. Made when the window first shows; it binds the API's
// inspection methods then.
class GameSceneView : public gui::SceneView {
public:
    explicit GameSceneView(InspectedGame& game);

    void listObjects(std::string_view filter, std::vector<uint32_t>& slots) override;
    bool describeRow(uint32_t slot, gui::ObjectRow& row) override;
    bool isLive(gui::ObjectRef object) override;

    bool readTransform(gui::ObjectRef object, gui::TransformFields& fields) override;
    void writeTransform(gui::ObjectRef object, const gui::TransformFields& fields) override;

    bool readSprite(gui::ObjectRef object, gui::SpriteFields& fields) override;
    std::string setSpriteTexture(gui::ObjectRef object, const std::string& name) override;
    void setSpriteSize(gui::ObjectRef object, float width, float height) override;
    void setSpriteVisible(gui::ObjectRef object, bool visible) override;
    void setSpriteColor(gui::ObjectRef object, const float (&color)[4]) override;
    std::string setSpriteSource(gui::ObjectRef object, const int (&source)[4]) override;

    int componentCount(gui::ObjectRef object) override;
    bool describeComponent(gui::ObjectRef object, int component, gui::ComponentInfo& info) override;
    bool readMember(gui::ObjectRef object, int component, int member, gui::FieldValue& value,
                    std::string& failure) override;
    bool writeMember(gui::ObjectRef object, int component, int member, const gui::FieldValue& value,
                     std::string& failure) override;

    std::string destroy(gui::ObjectRef object) override;

private:
    // A component's getters and setters called as the update pass calls
    // game code: under the watchdog, through the API's MemberCalls.
    class GuardedCalls final : public Mono::PropertyCalls {
    public:
        explicit GuardedCalls(GameSceneView& view) : view(view) {}
        MonoObject* get(MonoObject* object, MonoMethod* getter, MonoObject** exception) const override;
        void set(MonoObject* object, MonoMethod* setter, MonoObject* value, MonoObject** exception) const override;

    private:
        // The exception a failed call hands back, or null.
        MonoObject* failureOf(MonoObject* result) const;
        GameSceneView& view;
    };

    struct CachedNames {
        uint64_t id;
        std::string text;
    };

    MonoObject* managedObject(gui::ObjectRef object);
    MonoObject* componentOf(gui::ObjectRef object, int component);
    // The member's description and its component, or null with the reason.
    const Mono::Member* memberOf(gui::ObjectRef object, int component, int member, MonoObject*& managed,
                                 std::string& failure);
    // The component names of the live object in `slot`, from the game now.
    const std::string& refreshNames(uint32_t slot, uint64_t id);
    const std::vector<gui::MemberField>& fieldsOf(MonoClass* klass);

    InspectedGame& game;
    Mono::Method<int(MonoObject*)> component_count;
    Mono::Method<MonoObject*(MonoObject*, int)> component_at;
    Mono::Method<MonoString*(MonoObject*)> component_names;
    Mono::Method<MonoObject*(MonoObject*)> destroy_object;
    Mono::Method<MonoObject*(MonoObject*, MonoObject*)> get_member;
    Mono::Method<MonoObject*(MonoObject*, MonoObject*, MonoObject*)> set_member;
    MonoClass* member_call_failure = nullptr;
    MonoClassField* failure_exception = nullptr;
    GuardedCalls guarded_calls{*this};
    MonoClass* component_class = nullptr;
    MonoClass* sprite_renderer_class = nullptr;
    // Each slot's component names, for the filter. A filtered list reads
    // the names of new game objects at once and refreshes the others a few
    // at a time, so that a frame never reads them all; the rows on screen
    // read theirs every frame.
    std::vector<CachedNames> names;
    uint32_t refresh_cursor = 0;
    std::string lowered_filter;
    std::map<MonoClass*, std::vector<gui::MemberField>> fields_by_class;
};

}  // namespace pelko::inspector
