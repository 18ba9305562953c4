/*
 * Lists a managed class's public instance fields and properties of plain types, and reads and
 * writes them as raw bytes or text. plainMembersOf builds the list once for a pair of classes and
 * keeps it in a map; readMember and writeMember then work through the field or property handle
 * stored in each Member. Those handles belong to loaded classes, so forgetPlainMembers has to
 * empty the map when the classes go away. An exception from a getter or setter comes back as a
 * false result with a short description.
 */
#include "mono/Reflection.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>

#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "mono/UndescribedException.h"
#include "mono/toUtf8.h"

namespace Mono {

namespace {

bool isNamed(MonoClass* klass, const char* name_space, const char* name) {
    return std::strcmp(mono_class_get_namespace(klass), name_space) == 0 &&
           std::strcmp(mono_class_get_name(klass), name) == 0;
}

// Types outside this list give nothing, char among them. plainMember then goes on only with value
// types, so members of the rest are left out.
std::optional<MemberType> primitiveType(int type) {
    switch (type) {
        case MONO_TYPE_I1: return MemberType::SByte;
        case MONO_TYPE_U1: return MemberType::Byte;
        case MONO_TYPE_I2: return MemberType::Int16;
        case MONO_TYPE_U2: return MemberType::UInt16;
        case MONO_TYPE_I4: return MemberType::Int32;
        case MONO_TYPE_U4: return MemberType::UInt32;
        case MONO_TYPE_I8: return MemberType::Int64;
        case MONO_TYPE_U8: return MemberType::UInt64;
        case MONO_TYPE_R4: return MemberType::Single;
        case MONO_TYPE_R8: return MemberType::Double;
        case MONO_TYPE_BOOLEAN: return MemberType::Boolean;
        case MONO_TYPE_STRING: return MemberType::String;
        default: return std::nullopt;
    }
}

// The instance fields of a value type, in order.
std::vector<MonoClassField*> instanceFields(MonoClass* klass) {
    std::vector<MonoClassField*> fields;
    // Null starts the walk; the runtime keeps its place in the iterator and returns null after the
    // last field.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0) fields.push_back(field);
    return fields;
}

// Pelko.Color: four channels of one type, float or byte.
std::optional<MemberType> colorChannel(MonoClass* klass) {
    const std::vector<MonoClassField*> fields = instanceFields(klass);
    if (fields.size() != 4) return std::nullopt;
    const int first = mono_type_get_type(mono_field_get_type(fields[0]));
    if (first != MONO_TYPE_R4 && first != MONO_TYPE_U1) return std::nullopt;
    // Channels of mixed types are refused: three floats and a byte are no colour here.
    for (MonoClassField* field : fields)
        if (mono_type_get_type(mono_field_get_type(field)) != first) return std::nullopt;
    return first == MONO_TYPE_R4 ? MemberType::Single : MemberType::Byte;
}

// Reads with the enum's own width and sign: the byte 0xFF is -1 for SByte and 255 for Byte. UInt64
// shares the Int64 branch and keeps its bits, so values above the signed maximum come out
// negative.
int64_t enumValue(const unsigned char* bytes, MemberType base) {
    switch (base) {
        case MemberType::SByte: return *reinterpret_cast<const int8_t*>(bytes);
        case MemberType::Byte: return *bytes;
        case MemberType::Int16: return *reinterpret_cast<const int16_t*>(bytes);
        case MemberType::UInt16: return *reinterpret_cast<const uint16_t*>(bytes);
        case MemberType::Int32: return *reinterpret_cast<const int32_t*>(bytes);
        case MemberType::UInt32: return *reinterpret_cast<const uint32_t*>(bytes);
        default: return *reinterpret_cast<const int64_t*>(bytes);
    }
}

std::vector<EnumName> enumNames(MonoClass* klass, MemberType base) {
    std::vector<EnumName> names;
    // Static values are read through the class's vtable in the current domain; without one the
    // enum is still listed, with no names.
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), klass);
    if (vtable == nullptr) return names;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
        // The one instance field of an enum holds its value and is not one of its names.
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0) continue;
        // Eight bytes fit the widest base type, and the alignment suits the typed reads in
        // enumValue.
        alignas(8) unsigned char bytes[8]{};
        mono_field_static_get_value(vtable, field, bytes);
        names.push_back({mono_field_get_name(field), enumValue(bytes, base)});
    }
    return names;
}

// A member of type `type`, or nothing when the type is not a plain one.
std::optional<Member> plainMember(const char* name, MonoType* type) {
    // Int32 is only a start value; each path that returns the member sets its real type first.
    Member member{.name = name, .type = MemberType::Int32};
    if (const std::optional<MemberType> primitive = primitiveType(mono_type_get_type(type))) {
        member.type = *primitive;
        return member;
    }
    if (mono_type_get_type(type) != MONO_TYPE_VALUETYPE) return std::nullopt;
    MonoClass* klass = mono_class_from_mono_type(type);
    if (mono_class_is_enum(klass)) {
        // An enum is kept only with an integer base, since enumValue knows how to read nothing
        // else.
        const std::optional<MemberType> base = primitiveType(mono_type_get_type(mono_class_enum_basetype(klass)));
        if (!base || *base == MemberType::Boolean || *base == MemberType::String || *base == MemberType::Single ||
            *base == MemberType::Double)
            return std::nullopt;
        member.type = MemberType::Enum;
        member.enum_base = *base;
        member.enum_names = enumNames(klass, *base);
        return member;
    }
    // The size is tested along with the name, because the value travels as eight raw bytes.
    if (isNamed(klass, "Pelko", "Vector2") && mono_class_value_size(klass, nullptr) == 8) {
        member.type = MemberType::Vector2;
        return member;
    }
    if (isNamed(klass, "Pelko", "Color")) {
        if (const std::optional<MemberType> channel = colorChannel(klass)) {
            member.type = MemberType::Color;
            member.channel = *channel;
            return member;
        }
    }
    return std::nullopt;
}

// A missing accessor counts as not public, which is how a property without a setter ends up
// read-only.
bool isPublic(MonoMethod* method) {
    return method != nullptr &&
           (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_ACCESS_MASK) == MONO_METHOD_ATTR_PUBLIC;
}

bool isStatic(MonoMethod* method) { return (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) != 0; }

// The members `klass` itself declares, appended to `members` unless a name
// is there already (a property overridden lower down).
void addDeclaredMembers(MonoClass* klass, std::vector<Member>& members) {
    const auto taken = [&members](const char* name) {
        for (const Member& member : members)
            if (member.name == name) return true;
        return false;
    };
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
        const uint32_t flags = mono_field_get_flags(field);
        // Access is a number within a group of bits, not a flag of its own, so the group is masked
        // out and compared whole.
        if ((flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) != MONO_FIELD_ATTR_PUBLIC) continue;
        // Statics and constants have no storage in the object that readMember could read.
        if ((flags & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_LITERAL)) != 0) continue;
        if (taken(mono_field_get_name(field))) continue;
        std::optional<Member> member = plainMember(mono_field_get_name(field), mono_field_get_type(field));
        if (!member) continue;
        member->field = field;
        // A readonly field is listed all the same, but writeMember will refuse it.
        member->writable = (flags & MONO_FIELD_ATTR_INIT_ONLY) == 0;
        members.push_back(std::move(*member));
    }
    // Has to be null again, as the property walk is a new one.
    iterator = nullptr;
    while (MonoProperty* property = mono_class_get_properties(klass, &iterator)) {
        MonoMethod* getter = mono_property_get_get_method(property);
        if (!isPublic(getter) || isStatic(getter)) continue;
        MonoMethodSignature* signature = mono_method_signature(getter);
        // An indexer's getter takes parameters, so it has no single value to show.
        if (signature == nullptr || mono_signature_get_param_count(signature) != 0) continue;
        if (taken(mono_property_get_name(property))) continue;
        std::optional<Member> member =
            plainMember(mono_property_get_name(property), mono_signature_get_return_type(signature));
        if (!member) continue;
        member->property = property;
        member->writable = isPublic(mono_property_get_set_method(property));
        members.push_back(std::move(*member));
    }
}

void copyOut(MonoObject* boxed, const Member& member, MemberValue& value, size_t max_text_bytes) {
    if (member.type == MemberType::String) {
        // Keeps a null string apart from an empty one; writeMember uses the flag to write null
        // back.
        value.is_null = boxed == nullptr;
        value.text = toUtf8(reinterpret_cast<MonoString*>(boxed), max_text_bytes);
        return;
    }
    if (boxed == nullptr) return;
    MonoClass* klass = mono_object_get_class(boxed);
    const auto size = static_cast<size_t>(mono_class_value_size(klass, nullptr));
    // Copies what the box holds, but no more than the buffer takes.
    std::memcpy(value.bytes, mono_object_unbox(boxed), size < sizeof(value.bytes) ? size : sizeof(value.bytes));
}

}  // namespace

size_t sizeOf(MemberType type) {
    switch (type) {
        case MemberType::SByte:
        case MemberType::Byte:
        case MemberType::Boolean: return 1;
        case MemberType::Int16:
        case MemberType::UInt16: return 2;
        case MemberType::Int32:
        case MemberType::UInt32:
        case MemberType::Single: return 4;
        default: return 8;
    }
}

namespace {

// Keyed by both classes, since the same class with another stopping point gives another list.
std::map<std::pair<MonoClass*, MonoClass*>, std::vector<Member>>& knownMembers() {
    static std::map<std::pair<MonoClass*, MonoClass*>, std::vector<Member>> known;
    return known;
}

}  // namespace

// The references plainMembersOf gave out, and pointers to the members in them, are dead after
// this.
void forgetPlainMembers() { knownMembers().clear(); }

// The result stays valid while further lists are added, because a std::map doesn't move its
// elements; only forgetPlainMembers ends it.
const std::vector<Member>& plainMembersOf(MonoClass* klass, MonoClass* stop_at) {
    auto& known = knownMembers();
    const auto found = known.find({klass, stop_at});
    if (found != known.end()) return found->second;

    std::vector<MonoClass*> lineage;
    // Collects from the class upwards, leaving out stop_at and System.Object. For C derived from B
    // derived from A, with stop_at A, this gives C, B, and the loop below adds B's members before
    // C's.
    for (MonoClass* at = klass; at != nullptr && at != stop_at && at != mono_get_object_class();
         at = mono_class_get_parent(at))
        lineage.push_back(at);
    // The bases first; a property overridden further down keeps its base's
    // place, and calls reach the override by virtual dispatch.
    std::vector<Member> ordered;
    for (auto at = lineage.rbegin(); at != lineage.rend(); ++at) addDeclaredMembers(*at, ordered);
    return known.emplace(std::pair{klass, stop_at}, std::move(ordered)).first->second;
}

namespace {

// Used when a caller passes no calls of its own; it adds nothing to the base class, whose methods
// go through the runtime's invoke.
class InvokedPropertyCalls final : public PropertyCalls {};

const InvokedPropertyCalls invoked_calls;

}  // namespace

// A value type comes back boxed, which is why copyOut unboxes. A managed exception is stored in
// `exception` and doesn't unwind through native code.
MonoObject* PropertyCalls::get(MonoObject* object, MonoMethod* getter, MonoObject** exception) const {
    return mono_runtime_invoke(getter, object, nullptr, exception);
}

void PropertyCalls::set(MonoObject* object, MonoMethod* setter, MonoObject* value, MonoObject** exception) const {
    // The runtime's invoke takes a value by its address, a reference as
    // itself.
    void* arguments[1] = {value};
    if (value != nullptr && mono_class_is_valuetype(mono_object_get_class(value)))
        arguments[0] = mono_object_unbox(value);
    mono_runtime_invoke(setter, object, arguments, exception);
}

bool readMember(MonoObject* object, const Member& member, MemberValue& value, std::string& failure,
                size_t max_text_bytes, const PropertyCalls* calls) {
    // Clears what an earlier read left, so a null result doesn't show an old value.
    value = MemberValue{};
    if (member.field != nullptr) {
        if (member.type == MemberType::String) {
            // A string field yields a reference, so it goes to a pointer first and is then turned
            // into text.
            MonoString* text = nullptr;
            mono_field_get_value(object, member.field, &text);
            copyOut(reinterpret_cast<MonoObject*>(text), member, value, max_text_bytes);
        } else {
            // The field's bytes are copied straight in, with no box and no size given. The buffer
            // has to hold the largest plain type, a Color of four floats at 16 bytes.
            mono_field_get_value(object, member.field, value.bytes);
        }
        return true;
    }
    MonoObject* exception = nullptr;
    // The stored getter is the one of the class that declared the property, and the runtime's
    // invoke does no virtual lookup itself. This finds the override that belongs to the object's
    // own class.
    MonoMethod* getter = mono_object_get_virtual_method(object, mono_property_get_get_method(member.property));
    MonoObject* result = (calls != nullptr ? calls : &invoked_calls)->get(object, getter, &exception);
    if (exception != nullptr) {
        failure = describeExceptionBriefly(exception);
        return false;
    }
    copyOut(result, member, value, max_text_bytes);
    return true;
}

bool writeMember(MonoObject* object, const Member& member, const MemberValue& value, std::string& failure,
                 const PropertyCalls* calls) {
    if (!member.writable) {
        failure = "'" + member.name + "' is read-only";
        return false;
    }
    // Stays null when the value is marked null, and null is then what gets written.
    MonoString* text = nullptr;
    if (member.type == MemberType::String && !value.is_null)
        text = mono_string_new_len(mono_domain_get(), value.text.data(), static_cast<uint32_t>(value.text.size()));
    // A reference is passed as itself, a value by its address.
    void* argument = member.type == MemberType::String ? static_cast<void*>(text)
                                                        : const_cast<unsigned char*>(value.bytes);
    if (member.field != nullptr) {
        mono_field_set_value(object, member.field, argument);
        return true;
    }
    MonoObject* exception = nullptr;
    MonoMethod* setter = mono_object_get_virtual_method(object, mono_property_get_set_method(member.property));
    MonoObject* boxed = reinterpret_cast<MonoObject*>(text);
    // PropertyCalls::set takes an object, so the raw bytes are boxed as the setter's own parameter
    // type: an enum becomes that enum and not its base integer.
    if (member.type != MemberType::String) {
        void* iterator = nullptr;
        MonoType* type = mono_signature_get_params(mono_method_signature(setter), &iterator);
        boxed = mono_value_box(mono_domain_get(), mono_class_from_mono_type(type), argument);
    }
    (calls != nullptr ? calls : &invoked_calls)->set(object, setter, boxed, &exception);
    if (exception != nullptr) {
        failure = describeExceptionBriefly(exception);
        return false;
    }
    return true;
}

// Gives the short type name and the message, such as "InvalidOperationException: no target", and
// falls back to the full type name when no message can be read.
std::string describeExceptionBriefly(MonoObject* exception) {
    MonoClass* klass = mono_object_get_class(exception);
    std::string description = mono_class_get_name(klass);
    static MonoProperty* const message = mono_class_get_property_from_name(mono_get_exception_class(), "Message");
    MonoObject* failure = nullptr;
    // An exception from the getter itself lands in `failure`, and its result is then not used.
    MonoObject* text = message == nullptr ? nullptr : mono_property_get_value(message, exception, nullptr, &failure);
    if (failure == nullptr && text != nullptr) return description + ": " + toUtf8(reinterpret_cast<MonoString*>(text));
    // Its Message failed: the message it was made with, and its full name,
    // which its code can't change.
    const std::string given = givenMessage(exception);
    return given.empty() ? fullTypeName(exception) : fullTypeName(exception) + ": " + given;
}

}  // namespace Mono
