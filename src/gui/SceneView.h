#pragma once

// What the "Scene" window sees of the running game: a small view the engine
// hands it. Every call reads or writes the game as it is at that moment;
// a game object is named by its slot and id, and a call on one that is no
// longer live does nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::gui {

struct ObjectRef {
    static constexpr uint32_t no_slot = 0xFFFFFFFF;
    uint32_t slot = no_slot;
    uint64_t id = 0;

    bool empty() const { return slot == no_slot; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

struct ObjectRow {
    uint64_t id = 0;
    // The game object's name, "" for none.
    const std::string* name = nullptr;
    // The components' type names, ", " between them.
    const std::string* components = nullptr;
    float position[2]{};
    int32_t z_order = 0;
};

struct TransformFields {
    float position[2]{};
    double rotation_degrees = 0.0;
    float scale[2]{};
    int32_t z_order = 0;
};

struct SpriteFields {
    std::string texture{};
    float size[2]{};
    bool visible = true;
    // Red, green, blue and alpha, 0 to 1.
    float color[4]{1.0f, 1.0f, 1.0f, 1.0f};
    // x, y, width and height in the image's pixels: the whole image unless
    // a source was set.
    int source[4]{};
};

struct EnumChoice {
    std::string name;
    int64_t value;
};

// A public field or property of a component, of a plain type.
struct MemberField {
    enum class Kind { Number, Boolean, String, Enum, Vector2, Color };
    std::string name;
    Kind kind = Kind::Number;
    // Number and Enum: the value's ImGuiDataType.
    int data_type = 0;
    bool writable = false;
    std::vector<EnumChoice> choices{};
    // Color: byte channels (0 to 255) rather than floats (0 to 1).
    bool byte_channels = false;
};

// The most of a string member the "Scene" window shows and edits, in bytes
// of UTF-8; the rest of a longer one is never read.
constexpr size_t shown_text_bytes = 255;

// A member's value: the raw bytes of every kind but String, whose text is
// `text` (`is_null` for null), at most shown_text_bytes of its start.
struct FieldValue {
    alignas(8) unsigned char bytes[16]{};
    std::string text{};
    bool is_null = false;
};

struct ComponentInfo {
    std::string type_name;
    // The game object's SpriteRenderer, shown from the sprite itself.
    bool is_sprite_renderer = false;
    const std::vector<MemberField>* members = nullptr;
};

class SceneView {
public:
    virtual ~SceneView() = default;

    // The slots of the live game objects, ascending, whose component type
    // names contain `filter` (any case; empty: all of them).
    virtual void listObjects(std::string_view filter, std::vector<uint32_t>& slots) = 0;
    // False when the slot holds no live game object.
    virtual bool describeRow(uint32_t slot, ObjectRow& row) = 0;
    virtual bool isLive(ObjectRef object) = 0;

    virtual bool readTransform(ObjectRef object, TransformFields& fields) = 0;
    virtual void writeTransform(ObjectRef object, const TransformFields& fields) = 0;

    // False when the object has no sprite.
    virtual bool readSprite(ObjectRef object, SpriteFields& fields) = 0;
    // The failure's text, or empty when done.
    virtual std::string setSpriteTexture(ObjectRef object, const std::string& name) = 0;
    virtual void setSpriteSize(ObjectRef object, float width, float height) = 0;
    virtual void setSpriteVisible(ObjectRef object, bool visible) = 0;
    virtual void setSpriteColor(ObjectRef object, const float (&color)[4]) = 0;
    // The failure's text, or empty when done.
    virtual std::string setSpriteSource(ObjectRef object, const int (&source)[4]) = 0;

    virtual int componentCount(ObjectRef object) = 0;
    // False when there is no such component any more.
    virtual bool describeComponent(ObjectRef object, int component, ComponentInfo& info) = 0;
    // False with the reason in `failure` when it can't be read or written
    // (a getter or setter threw).
    virtual bool readMember(ObjectRef object, int component, int member, FieldValue& value,
                            std::string& failure) = 0;
    virtual bool writeMember(ObjectRef object, int component, int member, const FieldValue& value,
                             std::string& failure) = 0;

    // Destroys the game object as its Destroy() does; the failure's text,
    // or empty.
    virtual std::string destroy(ObjectRef object) = 0;
};

}  // namespace pelko::gui
