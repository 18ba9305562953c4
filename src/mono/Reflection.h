#pragma once

// The public fields and properties of plain types on a managed class, read
// and written through the runtime's reflection, for tools that show a live
// object's state. Nothing here throws on a managed failure: an exception
// from a getter or setter becomes the text of the result.

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Mono {

// The plain types a member can have. Numbers, Boolean, Enum (its
// underlying integer), Vector2 (two floats) and Color (four channels) are
// held as the raw bytes of the managed value.
enum class MemberType {
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Boolean,
    String,
    Enum,
    Vector2,
    Color,
};

struct EnumName {
    std::string name;
    int64_t value;
};

struct Member {
    std::string name;
    MemberType type;
    // Exactly one of the two.
    MonoClassField* field = nullptr;
    MonoProperty* property = nullptr;
    // A public setter, or a field that is not read-only.
    bool writable = false;
    // Enum: its underlying integer type and its named values, in order.
    MemberType enum_base = MemberType::Int32;
    std::vector<EnumName> enum_names{};
    // Color: Single (0 to 1) or Byte (0 to 255) channels, R, G, B, A.
    MemberType channel = MemberType::Single;
};

// A member's value. `bytes` holds every type but String, whose text is in
// `text` (`is_null` for a null string).
struct MemberValue {
    alignas(8) unsigned char bytes[16]{};
    std::string text{};
    bool is_null = false;
};

// The public instance members of plain types of `klass` and of its base
// classes below `stop_at` (null: all of them), the base classes' first, each
// in declaration order. A property needs a public getter without
// parameters. Worked out once per class; the result lives as long as the
// runtime.
const std::vector<Member>& plainMembersOf(MonoClass* klass, MonoClass* stop_at);

// Drops what plainMembersOf worked out: its classes are about to be
// unloaded with the domain that loaded them.
void forgetPlainMembers();

// How a property's getter and setter are called: by default through the
// runtime's invoke. A tool that must call game code its own way (under a
// guard) gives its own.
class PropertyCalls {
public:
    // The getter's result, boxed for a value type, or null with the managed
    // exception in `*exception`.
    virtual MonoObject* get(MonoObject* object, MonoMethod* getter, MonoObject** exception) const;
    // `value` is the value boxed, or the string itself.
    virtual void set(MonoObject* object, MonoMethod* setter, MonoObject* value, MonoObject** exception) const;

protected:
    ~PropertyCalls() = default;
};

// Reads `member` of `object` into `value`. False with the reason in
// `failure` when the getter threw. Of a string, as much of its start as
// fits in `max_text_bytes` of UTF-8 is converted, and no more.
bool readMember(MonoObject* object, const Member& member, MemberValue& value, std::string& failure,
                size_t max_text_bytes = SIZE_MAX, const PropertyCalls* calls = nullptr);

// Writes `value` to `member` of `object`. False with the reason in
// `failure` when the member is read-only or the setter threw.
bool writeMember(MonoObject* object, const Member& member, const MemberValue& value, std::string& failure,
                 const PropertyCalls* calls = nullptr);

// "Type: message" of a managed exception, as a one-line account for a tool.
std::string describeExceptionBriefly(MonoObject* exception);

// The size in bytes of the raw value of a number, Boolean or Enum type.
size_t sizeOf(MemberType type);

}  // namespace Mono
