// The "Scene" window's view of a component: which of its members it shows,
// and reading and writing each kind through the runtime's reflection.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <string>
#include <vector>

#include "inspector/GameSceneView.h"
#include "InspectorSuite.h"

namespace {

using namespace pelko::test;
using pelko::gui::FieldValue;
using pelko::gui::MemberField;
using Kind = pelko::gui::MemberField::Kind;

// Gives each test a fresh game object with two components: the sprite renderer at index 0 and the
// Plain component at index 1. The helpers below address index 1, so they work on Plain's members
// alone.
class ComponentMembers : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        object = make("red.png", 100, 650, 10, 0, "PelkoInspectorTests.Plain");
        ref = {object.slot, object.id};
        // These checks are fatal because the tests rely on component 1 being Plain; googletest
        // skips the test body when SetUp fails this way.
        ASSERT_EQ(2, view.componentCount(ref));
        pelko::gui::ComponentInfo sprite;
        ASSERT_TRUE(view.describeComponent(ref, 0, sprite));
        EXPECT_EQ("SpriteRenderer", sprite.type_name);
        EXPECT_TRUE(sprite.is_sprite_renderer);
        ASSERT_TRUE(view.describeComponent(ref, 1, plain));
        // indexOf and the tests dereference this pointer without a check of their own.
        ASSERT_NE(nullptr, plain.members);
    }

    // Turns a member name into its position in the list, which is the index that readMember and
    // writeMember take. An unknown name fails the test without stopping it and gives -1.
    int indexOf(const std::string& name) const {
        for (size_t i = 0; i < plain.members->size(); ++i)
            if ((*plain.members)[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no member " << name;
        return -1;
    }

    FieldValue read(const std::string& name) {
        FieldValue value;
        std::string failure;
        EXPECT_TRUE(view.readMember(ref, 1, indexOf(name), value, failure)) << name << ": " << failure;
        return value;
    }

    // Returns the failure text, empty on success, and checks on the way that the returned flag and
    // the text agree: a write that fails without a reason, or succeeds with one, fails the test.
    std::string write(const std::string& name, const FieldValue& value) {
        std::string failure;
        const bool done = view.writeMember(ref, 1, indexOf(name), value, failure);
        EXPECT_EQ(done, failure.empty()) << name;
        return failure;
    }

    // Copies the leading sizeof(T) bytes out of the raw buffer, which avoids reading it through a
    // pointer of another type. T has to be the member's own width: Ratio needs double, Fixed
    // int64_t.
    template <typename T>
    static T as(const FieldValue& value) {
        T result;
        std::memcpy(&result, value.bytes, sizeof(T));
        return result;
    }
    template <typename T>
    static FieldValue of(T raw) {
        FieldValue value;
        std::memcpy(value.bytes, &raw, sizeof(T));
        return value;
    }

    pelko::inspector::GameSceneView view{theEngine().views};
    Made object{};
    pelko::gui::ObjectRef ref{};
    pelko::gui::ComponentInfo plain{};
};

TEST_F(ComponentMembers, ArePublicInstanceMembersOfPlainTypesBaseClassesFirst) {
    EXPECT_EQ("Plain", plain.type_name);
    EXPECT_FALSE(plain.is_sprite_renderer);
    struct Expected {
        const char* name;
        Kind kind;
        int data_type;  // for numbers and enums
        bool writable;
    };
    // The order counts, since the lists are compared position by position. A data type of 0 is a
    // filler for the kinds whose data type is not compared.
    const std::vector<Expected> expected = {
        {"Inherited", Kind::Number, ImGuiDataType_S32, true},
        {"Label", Kind::String, 0, false},
        {"Ratio", Kind::Number, ImGuiDataType_Double, true},
        {"Enabled", Kind::Boolean, 0, true},
        {"Title", Kind::String, 0, true},
        {"Offset", Kind::Vector2, 0, true},
        {"Mode", Kind::Enum, ImGuiDataType_S32, true},
        {"Fixed", Kind::Number, ImGuiDataType_S64, false},
        {"Small", Kind::Number, ImGuiDataType_U8, true},
        {"Counter", Kind::Number, ImGuiDataType_S32, true},
        {"Computed", Kind::Number, ImGuiDataType_S32, false},
        {"Rejecting", Kind::Number, ImGuiDataType_S32, true},
        {"Hidden", Kind::Number, ImGuiDataType_S32, false},
    };
    const std::vector<MemberField>& members = *plain.members;
    // Fatal, because the loop below indexes members with positions taken from the expected list.
    ASSERT_EQ(expected.size(), members.size()) << "static, private, internal, indexed, write-only and "
                                                   "object-typed members are not shown; overrides once";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].name, members[i].name) << "member " << i;
        EXPECT_EQ(expected[i].kind, members[i].kind) << expected[i].name;
        if (expected[i].kind == Kind::Number || expected[i].kind == Kind::Enum) {
            EXPECT_EQ(expected[i].data_type, members[i].data_type) << expected[i].name;
        }
        EXPECT_EQ(expected[i].writable, members[i].writable) << expected[i].name;
    }
    // Mode is the seventh entry of the expected list. Its choices carry the enum's own values, 0,
    // 5 and 6, which differ from their positions 0, 1 and 2.
    const MemberField& mode = members[6];
    ASSERT_EQ(3u, mode.choices.size());
    EXPECT_EQ("Walk", mode.choices[0].name);
    EXPECT_EQ(0, mode.choices[0].value);
    EXPECT_EQ("Run", mode.choices[1].name);
    EXPECT_EQ(5, mode.choices[1].value);
    EXPECT_EQ("Fly", mode.choices[2].name);
    EXPECT_EQ(6, mode.choices[2].value);
}

// The reads come first because they check the values the component starts with, and the writes
// below replace several of them.
TEST_F(ComponentMembers, ReadWhatTheGameHoldsAndWriteIt) {
    EXPECT_EQ("derived", read("Label").text) << "a property is read through its override";
    EXPECT_EQ(1.5, as<double>(read("Ratio")));
    EXPECT_EQ(1, read("Enabled").bytes[0]);
    EXPECT_EQ("hello", read("Title").text);
    float offset_read[2];
    // A Vector2 travels as two packed floats, x and then y. The temporary that read returns lives
    // until the end of this statement, so its bytes are still there for the copy.
    std::memcpy(offset_read, read("Offset").bytes, sizeof(offset_read));
    EXPECT_EQ(3.0f, offset_read[0]);
    EXPECT_EQ(4.0f, offset_read[1]);
    EXPECT_EQ(5, as<int32_t>(read("Mode")));
    EXPECT_EQ(7, as<int64_t>(read("Fixed")));
    EXPECT_EQ(200, read("Small").bytes[0]);
    EXPECT_EQ(42, as<int32_t>(read("Computed")));

    struct Write {
        const char* name;
        FieldValue value;
    };
    FieldValue offset;
    const float xy[2] = {5.5f, -6.0f};
    std::memcpy(offset.bytes, xy, sizeof(xy));
    FieldValue title;
    title.text = "world";
    // Mode is handed over as 64 bits although the member is listed as S32; the loop reads it back
    // at 32 bits.
    const std::vector<Write> writes = {
        {"Inherited", of<int32_t>(-3)}, {"Ratio", of<double>(2.25)}, {"Enabled", of<uint8_t>(0)},
        {"Title", title},               {"Offset", offset},          {"Mode", of<int64_t>(6)},
        {"Small", of<uint8_t>(7)},      {"Counter", of<int32_t>(11)},
    };
    for (const Write& w : writes) {
        EXPECT_EQ("", write(w.name, w.value)) << w.name;
        const FieldValue back = read(w.name);
        if (std::string(w.name) == "Title") {
            EXPECT_EQ("world", back.text);
        } else if (std::string(w.name) == "Mode") {
            EXPECT_EQ(6, as<int32_t>(back)) << "an enum keeps its own width";
        } else {
            // Compares eight bytes whatever the member's width, so for Small the seven bytes after
            // the value have to match as well.
            EXPECT_EQ(0, std::memcmp(back.bytes, w.value.bytes, 8)) << w.name << " did not take the value";
        }
    }

    // A null string is told apart from an empty one by this flag, not by its text.
    FieldValue null_title;
    null_title.is_null = true;
    EXPECT_EQ("", write("Title", null_title));
    EXPECT_TRUE(read("Title").is_null);
}

// Rejecting is listed as writable, so its write reaches the managed setter, and the exception's
// type and message come back as the failure text. Fixed is refused by name and still reads 7
// afterwards.
TEST_F(ComponentMembers, AFailingOrReadOnlyWriteSaysWhyAndChangesNothing) {
    const std::string rejected = write("Rejecting", of<int32_t>(1));
    EXPECT_NE(std::string::npos, rejected.find("ArgumentOutOfRangeException")) << rejected;
    EXPECT_NE(std::string::npos, rejected.find("no, thanks")) << rejected;
    EXPECT_EQ("'Fixed' is read-only", write("Fixed", of<int64_t>(1)));
    EXPECT_EQ(7, as<int64_t>(read("Fixed")));
    // The setter's exception is reported through the returned text alone and opens no error
    // window.
    EXPECT_FALSE(windowShown("ERROR"));
}

// A ref is a slot and an id, not a pointer, so it can be asked about after the object is
// destroyed. Each query then answers false or 0 instead of failing the test with an exception.
TEST_F(ComponentMembers, GoneWithTheirGameObject) {
    theEngine().destroyGameObject(object.slot);
    EXPECT_FALSE(view.isLive(ref));
    EXPECT_EQ(0, view.componentCount(ref));
    FieldValue value;
    std::string failure;
    // Calls the view directly, since the read helper expects success.
    EXPECT_FALSE(view.readMember(ref, 1, 0, value, failure));
    pelko::gui::TransformFields fields;
    EXPECT_FALSE(view.readTransform(ref, fields));
}

}  // namespace
