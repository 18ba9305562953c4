/*
 * Answers an editor window's questions about a running game and carries out its edits. Objects are
 * named by slot and id, and the calls that take such a reference check it again, so a reference
 * kept from an earlier frame fails quietly or with a message once its object is gone. Transforms
 * and sprites are read and written in the engine's own pools, while components go through Mono: a
 * component index leads to its managed object, its class to a member list, and a member index to
 * one field or property. Property getters, setters and destruction run game code, so they go
 * through managed helpers with a GameCall on the watchdog in scope.
 */
#include "inspector/GameSceneView.h"

#include <imgui.h>
#include <mono/metadata/appdomain.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "common/UsefulException.h"
#include "common/describeFailure.h"
#include "game/GameObjectPool.h"
#include "game/Sprites.h"
#include "guard/GameCall.h"
#include "gui/MainWindow.h"
#include "mono/Assembly.h"
#include "mono/Reflection.h"
#include "mono/toUtf8.h"

namespace pelko::inspector {

namespace {

// Component names refreshed per frame of a filtered list.
constexpr uint32_t names_refreshed_per_frame = 256;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 of UTF-8 text can be where char is signed.
char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Only the characters of text are lowered, so the caller must lower the part beforehand: "rig" is
// found in "Rigid", but "Rig" would never match.
bool containsLowered(const std::string& text, const std::string& lowered_part) {
    const auto found = std::search(text.begin(), text.end(), lowered_part.begin(), lowered_part.end(),
                                   [](char a, char b) { return lowered(a) == b; });
    return found != text.end();
}

// Gives the ImGui type a number is edited as. Types without a case of their own, Double among
// them, come out as Double.
int dataTypeOf(Mono::MemberType type) {
    switch (type) {
        case Mono::MemberType::SByte: return ImGuiDataType_S8;
        case Mono::MemberType::Byte: return ImGuiDataType_U8;
        case Mono::MemberType::Int16: return ImGuiDataType_S16;
        case Mono::MemberType::UInt16: return ImGuiDataType_U16;
        case Mono::MemberType::Int32: return ImGuiDataType_S32;
        case Mono::MemberType::UInt32: return ImGuiDataType_U32;
        case Mono::MemberType::Int64: return ImGuiDataType_S64;
        case Mono::MemberType::UInt64: return ImGuiDataType_U64;
        case Mono::MemberType::Single: return ImGuiDataType_Float;
        default: return ImGuiDataType_Double;
    }
}

// Turns a reflected member into what the window needs to choose an editor for it. An enum carries
// the data type of its underlying integer, so that its value is read from the bytes at the right
// width, and a color notes whether its channels are bytes. Types not named here are edited as
// numbers.
gui::MemberField fieldOf(const Mono::Member& member) {
    using Kind = gui::MemberField::Kind;
    gui::MemberField field{.name = member.name, .writable = member.writable};
    switch (member.type) {
        case Mono::MemberType::Boolean: field.kind = Kind::Boolean; break;
        case Mono::MemberType::String: field.kind = Kind::String; break;
        case Mono::MemberType::Vector2: field.kind = Kind::Vector2; break;
        case Mono::MemberType::Color:
            field.kind = Kind::Color;
            field.byte_channels = member.channel == Mono::MemberType::Byte;
            break;
        case Mono::MemberType::Enum:
            field.kind = Kind::Enum;
            field.data_type = dataTypeOf(member.enum_base);
            for (const Mono::EnumName& name : member.enum_names) field.choices.push_back({name.name, name.value});
            break;
        default:
            field.kind = Kind::Number;
            field.data_type = dataTypeOf(member.type);
            break;
    }
    return field;
}

}  // namespace

// Looks up every managed class and method once, from the API assembly loaded at this moment, so
// the game must have been initialised first. The names cache gets one entry per slot of the pool
// and is indexed by slot directly; no_id marks an entry never read, which no listed object's id
// equals.
GameSceneView::GameSceneView(InspectedGame& game) : game(game) {
    const Mono::Assembly* api = game.apiAssembly();
    if (api == nullptr) PELKO_THROW(UsefulException_, "can't inspect the game before init");
    MonoClass* inspection = api->getClass("Pelko", "Inspection");
    component_count = {inspection, "ComponentCount"};
    component_at = {inspection, "ComponentAt"};
    component_names = {inspection, "ComponentNames"};
    component_class = api->getClass("Pelko", "Component");
    sprite_renderer_class = api->getClass("Pelko", "SpriteRenderer");
    MonoClass* member_calls = api->getClass("Pelko", "MemberCalls");
    destroy_object = {member_calls, "Destroy"};
    get_member = {member_calls, "Get"};
    set_member = {member_calls, "Set"};
    member_call_failure = api->getClass("Pelko", "MemberCallFailure");
    failure_exception = mono_class_get_field_from_name(member_call_failure, "Exception");
    names.resize(game.gameObjects().getCapacity(), CachedNames{game::GameObject::no_id, {}});
}

// Failure is told by the result's exact class, since the helpers hand back a MemberCallFailure
// object holding the exception. A null result is no failure: a getter may simply have returned
// null.
MonoObject* GameSceneView::GuardedCalls::failureOf(MonoObject* result) const {
    if (result == nullptr || mono_object_get_class(result) != view.member_call_failure) return nullptr;
    MonoObject* exception = nullptr;
    mono_field_get_value(result, view.failure_exception, &exception);
    return exception;
}

// Null comes back both for a failed call and for a property whose value is null, so callers have
// to look at *exception to tell them apart.
MonoObject* GameSceneView::GuardedCalls::get(MonoObject* object, MonoMethod* getter, MonoObject** exception) const {
    MonoObject* method = reinterpret_cast<MonoObject*>(mono_method_get_object(mono_domain_get(), getter, nullptr));
    // Lives until the method returns, so the managed call below runs within its scope.
    const GameCall call(view.game.watchdog());
    MonoObject* result = view.get_member(nullptr, object, method);
    *exception = failureOf(result);
    return *exception == nullptr ? result : nullptr;
}

// Works as get does, except that any result other than a failure object means success and is
// dropped.
void GameSceneView::GuardedCalls::set(MonoObject* object, MonoMethod* setter, MonoObject* value,
                                      MonoObject** exception) const {
    MonoObject* method = reinterpret_cast<MonoObject*>(mono_method_get_object(mono_domain_get(), setter, nullptr));
    const GameCall call(view.game.watchdog());
    *exception = failureOf(view.set_member(nullptr, object, method, value));
}

// The order matters: the slot is checked against the capacity before the pool is asked about it,
// and is known to be in use before its object is read. Comparing ids catches a reused slot: a
// reference to slot 7 with id 40 is dead once slot 7 holds id 52.
bool GameSceneView::isLive(gui::ObjectRef object) {
    game::GameObjectPool& pool = game.gameObjects();
    return object.slot < pool.getCapacity() && pool.isIndexUsed(object.slot) &&
           pool.get(object.slot).id == object.id && object.id != game::GameObject::no_id;
}

MonoObject* GameSceneView::managedObject(gui::ObjectRef object) {
    return isLive(object) ? game.gameObjects().get(object.slot).getManagedObject() : nullptr;
}

// The slot must hold a live object with this id, as nothing is checked here. The returned
// reference points into the cache, so its text changes with the next refresh of the same slot.
const std::string& GameSceneView::refreshNames(uint32_t slot, uint64_t id) {
    CachedNames& cached = names[slot];
    cached.id = id;
    cached.text = Mono::toUtf8(component_names(nullptr, game.gameObjects().get(slot).getManagedObject()));
    return cached.text;
}

// Fills slots in pool order. Without a filter no component names are needed, so the managed side
// isn't called at all; with one, an object is listed when its names contain the filter, whatever
// the case.
void GameSceneView::listObjects(std::string_view filter, std::vector<uint32_t>& slots) {
    game::GameObjectPool& pool = game.gameObjects();
    if (slots.capacity() < pool.getCapacity()) slots.reserve(pool.getCapacity());
    slots.clear();
    if (filter.empty()) {
        // Used slots whose object has no id are left out, here as in the filtered list.
        for (auto at = pool.begin(); at != pool.end(); ++at)
            if (at->id != game::GameObject::no_id) slots.push_back(at.getIndex());
        return;
    }
    lowered_filter.assign(filter.begin(), filter.end());
    for (char& c : lowered_filter) c = lowered(c);
    // Each filtered frame moves the cursor on by 256 slots and wraps at the end, so in a pool of
    // 1024 slots a changed component list is noticed within four such frames.
    for (uint32_t step = 0; step < names_refreshed_per_frame; ++step) {
        const uint32_t slot = refresh_cursor;
        refresh_cursor = (refresh_cursor + 1) % pool.getCapacity();
        // Only entries that still describe the slot's present object are refreshed here. Empty or
        // outdated ones are left to the loop below, which reads them at once.
        if (names[slot].id != game::GameObject::no_id && pool.isIndexUsed(slot) &&
            pool.get(slot).id == names[slot].id)
            refreshNames(slot, names[slot].id);
    }
    for (auto at = pool.begin(); at != pool.end(); ++at) {
        if (at->id == game::GameObject::no_id) continue;
        const uint32_t slot = at.getIndex();
        // A differing id means the slot was never read or has been reused, so the cached text
        // belongs to another object or to none.
        const std::string& text = names[slot].id == at->id ? names[slot].text : refreshNames(slot, at->id);
        if (containsLowered(text, lowered_filter)) slots.push_back(slot);
    }
}

// The row receives pointers, not copies: its component names lie in the cache and its name in the
// game's own string, so a row is meant for use at once. A false return leaves it untouched.
bool GameSceneView::describeRow(uint32_t slot, gui::ObjectRow& row) {
    game::GameObjectPool& pool = game.gameObjects();
    if (slot >= pool.getCapacity() || !pool.isIndexUsed(slot)) return false;
    const game::GameObject& object = pool.get(slot);
    if (object.id == game::GameObject::no_id) return false;
    row.id = object.id;
    row.name = &game.objectName(slot);
    row.components = &refreshNames(slot, object.id);
    row.position[0] = object.transform.position.x;
    row.position[1] = object.transform.position.y;
    row.z_order = object.transform.z_order;
    return true;
}

bool GameSceneView::readTransform(gui::ObjectRef object, gui::TransformFields& fields) {
    if (!isLive(object)) return false;
    const game::Transform& transform = game.gameObjects().get(object.slot).transform;
    fields.position[0] = transform.position.x;
    fields.position[1] = transform.position.y;
    fields.rotation_degrees = transform.rotation_degrees;
    fields.scale[0] = transform.scale.x;
    fields.scale[1] = transform.scale.y;
    fields.z_order = transform.z_order;
    return true;
}

void GameSceneView::writeTransform(gui::ObjectRef object, const gui::TransformFields& fields) {
    if (!isLive(object)) return;
    // The initialiser is positional and follows the order of Transform's members: rotation, scale,
    // position, z order. All of them are replaced, so the caller has to fill in every field,
    // including those it didn't edit.
    game.gameObjects().get(object.slot).transform = {fields.rotation_degrees,
                                                     {fields.scale[0], fields.scale[1]},
                                                     {fields.position[0], fields.position[1]},
                                                     fields.z_order};
    // Must come after the assignment, since whatever follows this transform is brought along from
    // the values just written.
    game.transformWritten(object.slot);
}

// False means the object is gone or has no sprite. A sprite without an image reports an empty
// texture name, the same value setSpriteTexture takes to clear it.
bool GameSceneView::readSprite(gui::ObjectRef object, gui::SpriteFields& fields) {
    if (!isLive(object) || !game.sprites().has(object.slot)) return false;
    const game::Sprite& sprite = game.sprites().get(object.slot);
    fields.texture = sprite.image == nullptr ? std::string() : sprite.image->name;
    fields.size[0] = sprite.size.x;
    fields.size[1] = sprite.size.y;
    fields.visible = sprite.visible;
    const SDL_Color color = sprite.color;
    const Uint8 channels[] = {color.r, color.g, color.b, color.a};
    // Bytes become fractions for the color editor: 128 gives about 0.502, which setSpriteColor
    // turns back into 128.
    for (int channel = 0; channel < 4; ++channel) fields.color[channel] = static_cast<float>(channels[channel]) / 255.0f;
    // With no source rectangle set, the whole image is reported, so the fields show the area
    // really drawn instead of zeros.
    const SDL_Rect source = sprite.source_set ? sprite.source : SDL_Rect{0, 0, sprite.image_size.x, sprite.image_size.y};
    fields.source[0] = source.x;
    fields.source[1] = source.y;
    fields.source[2] = source.w;
    fields.source[3] = source.h;
    return true;
}

// An empty result means success. Exceptions from the sprite code, whatever their type, end here as
// a message to show, so that a mistyped name doesn't unwind through the window being drawn.
std::string GameSceneView::setSpriteTexture(gui::ObjectRef object, const std::string& name) {
    if (!isLive(object) || !game.sprites().has(object.slot)) return "the game object has no sprite";
    try {
        if (name.empty()) game.sprites().clearTexture(object.slot);
        else game.sprites().setTexture(object.slot, name);
        return {};
    } catch (...) {
        return messageOfCurrentFailure();
    }
}

void GameSceneView::setSpriteSize(gui::ObjectRef object, float width, float height) {
    if (isLive(object) && game.sprites().has(object.slot)) game.sprites().setSize(object.slot, {width, height});
}

void GameSceneView::setSpriteVisible(gui::ObjectRef object, bool visible) {
    if (isLive(object) && game.sprites().has(object.slot)) game.sprites().setVisible(object.slot, visible);
}

// Clamping comes first because a value outside 0 to 1 wouldn't fit a byte: 1.2 becomes 255.
// Rounding instead of cutting off keeps an unedited channel at its old byte, and makes 0.5, or
// 127.5, into 128.
void GameSceneView::setSpriteColor(gui::ObjectRef object, const float (&color)[4]) {
    if (!isLive(object) || !game.sprites().has(object.slot)) return;
    const auto channel = [&](int index) {
        return static_cast<Uint8>(std::lround(std::clamp(color[index], 0.0f, 1.0f) * 255.0f));
    };
    game.sprites().setColor(object.slot, SDL_Color{channel(0), channel(1), channel(2), channel(3)});
}

// Reports failures the way setSpriteTexture does. The array holds x, y, width and height, in the
// order readSprite fills it.
std::string GameSceneView::setSpriteSource(gui::ObjectRef object, const int (&source)[4]) {
    if (!isLive(object) || !game.sprites().has(object.slot)) return "the game object has no sprite";
    try {
        game.sprites().setSource(object.slot, SDL_Rect{source[0], source[1], source[2], source[3]});
        return {};
    } catch (...) {
        return messageOfCurrentFailure();
    }
}

// An object that is gone counts as having no components, so a loop over them simply doesn't run.
int GameSceneView::componentCount(gui::ObjectRef object) {
    MonoObject* managed = managedObject(object);
    return managed == nullptr ? 0 : component_count(nullptr, managed);
}

MonoObject* GameSceneView::componentOf(gui::ObjectRef object, int component) {
    MonoObject* managed = managedObject(object);
    return managed == nullptr ? nullptr : component_at(nullptr, managed, component);
}

// Reflection is done once per class. The fields keep the order of plainMembersOf, so one member
// index serves both lists, and std::map keeps its elements in place when others are added, so
// pointers handed out in ComponentInfo stay good.
const std::vector<gui::MemberField>& GameSceneView::fieldsOf(MonoClass* klass) {
    const auto found = fields_by_class.find(klass);
    if (found != fields_by_class.end()) return found->second;
    std::vector<gui::MemberField> fields;
    for (const Mono::Member& member : Mono::plainMembersOf(klass, component_class)) fields.push_back(fieldOf(member));
    return fields_by_class.emplace(klass, std::move(fields)).first->second;
}

bool GameSceneView::describeComponent(gui::ObjectRef object, int component, gui::ComponentInfo& info) {
    MonoObject* managed = componentOf(object, component);
    if (managed == nullptr) return false;
    MonoClass* klass = mono_object_get_class(managed);
    info.type_name = mono_class_get_name(klass);
    // The classes are compared exactly; a class derived from SpriteRenderer wouldn't count.
    info.is_sprite_renderer = klass == sprite_renderer_class;
    info.members = &fieldsOf(klass);
    return true;
}

// Looks the component up afresh on each call, because it may have been removed since the window
// last described it. The index is checked against the class the component has now, and on a null
// return failure holds the text to show.
const Mono::Member* GameSceneView::memberOf(gui::ObjectRef object, int component, int member, MonoObject*& managed,
                                            std::string& failure) {
    managed = componentOf(object, component);
    if (managed == nullptr) {
        failure = "the component is gone";
        return nullptr;
    }
    const std::vector<Mono::Member>& members =
        Mono::plainMembersOf(mono_object_get_class(managed), component_class);
    if (member < 0 || member >= static_cast<int>(members.size())) {
        failure = "no such member";
        return nullptr;
    }
    return &members[static_cast<size_t>(member)];
}

bool GameSceneView::readMember(gui::ObjectRef object, int component, int member, gui::FieldValue& value,
                               std::string& failure) {
    MonoObject* managed = nullptr;
    const Mono::Member* found = memberOf(object, component, member, managed, failure);
    if (found == nullptr) return false;
    Mono::MemberValue read;
    // On failure the caller's value stays as it was, as nothing is copied until the read has
    // succeeded.
    if (!Mono::readMember(managed, *found, read, failure, gui::shown_text_bytes, &guarded_calls)) return false;
    // Sized by the destination, as is the copy in writeMember, so the two byte arrays have to be
    // equally large for both to stay in bounds.
    std::memcpy(value.bytes, read.bytes, sizeof(value.bytes));
    value.text = std::move(read.text);
    value.is_null = read.is_null;
    return true;
}

// Copies the edited value into the reflection layer's form and leaves the write to it.
// guarded_calls goes along so that a property's setter runs under the watchdog.
bool GameSceneView::writeMember(gui::ObjectRef object, int component, int member, const gui::FieldValue& value,
                                std::string& failure) {
    MonoObject* managed = nullptr;
    const Mono::Member* found = memberOf(object, component, member, managed, failure);
    if (found == nullptr) return false;
    Mono::MemberValue written;
    std::memcpy(written.bytes, value.bytes, sizeof(written.bytes));
    written.text = value.text;
    written.is_null = value.is_null;
    return Mono::writeMember(managed, *found, written, failure, &guarded_calls);
}

// Returns an empty string on success. An exception from game code comes back as the call's result
// and is turned into a short message, the object's absence into another.
std::string GameSceneView::destroy(gui::ObjectRef object) {
    MonoObject* managed = managedObject(object);
    if (managed == nullptr) return "the game object is gone";
    // Runs the components' OnDestroy.
    const GameCall call(game.watchdog());
    MonoObject* exception = destroy_object(nullptr, managed);
    return exception == nullptr ? std::string() : Mono::describeExceptionBriefly(exception);
}

}  // namespace pelko::inspector
