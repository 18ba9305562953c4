// The inspector's calls into game code (a component's getters and setters,
// "Destroy") as guarded as the update pass: under the watchdog, an abort
// they end with reset where they return, a failed getter not called again,
// and no more of a string converted than the window shows.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "InspectorSuite.h"
#include "inspector/GameSceneView.h"
#include "support/DrawnLetters.h"

namespace {

using namespace pelko::test;
using pelko::gui::FieldValue;
using pelko::gui::ObjectRef;

// Before the Engine is built, which reads it.
const bool short_watchdog = setenv("PELKO_WATCHDOG_SECONDS", "1", 1) == 0;

// Has to match the watchdog's line exactly, newline included; its "1 s" is the limit set through
// the environment above.
const std::string interrupting = "the game's code on the main thread has not returned for 1 s: interrupting it\n";

// Resumes one character after each match, so overlapping matches count too: "aa" is found twice in
// "aaa". `part` must not be empty, as an empty one matches at each position.
int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// Takes the static field straight from the class's storage instead of calling C# code, so looking
// at the count can't change it. Mono writes as many bytes as the field has, which is why `reads`
// must have the field's type.
int countedReads() {
    MonoClass* troubled = fixtures().getClass("PelkoInspectorTests", "FailsEachTime");
    int reads = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), troubled),
                                mono_class_get_field_from_name(troubled, "CountedReads"), &reads);
    return reads;
}

// Calls a GameSceneView directly, without the "Scene" window, so that a test sees the returned
// failure text and decides itself when game code runs.
class InspectorGuards : public InspectorTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test's body, so no case runs with a different time
        // limit.
        ASSERT_TRUE(short_watchdog);
        InspectorTest::SetUp();
    }

    // A game object with the component, and the index of its member `name`.
    ObjectRef makeWith(const std::string& component, const std::string& name, int& member) {
        // Component 0 is the SpriteRenderer that Scene.Make attaches first, so the requested
        // component is number 1 below.
        const Made object = make("red.png", 100, 650, 10, 0, "PelkoInspectorTests." + component);
        const ObjectRef ref{object.slot, object.id};
        pelko::gui::ComponentInfo info;
        // Stays -1 if no member has the name, which is what the "Destroy" cases get with their
        // empty name; whoever needs the index checks it first.
        member = -1;
        EXPECT_TRUE(view.describeComponent(ref, 1, info));
        if (info.members != nullptr)
            for (size_t i = 0; i < info.members->size(); ++i)
                if ((*info.members)[i].name == name) member = static_cast<int>(i);
        return ref;
    }

    // The game runs its frames and nothing fails.
    static void expectTheGameGoesOn() {
        // Three frames must advance the clock by exactly three. GoogleTest allows one stderr
        // capture at a time, so a caller has to end its own before calling this.
        const int64_t before = theEngine().game_clock.frame_count;
        testing::internal::CaptureStderr();
        frames(3);
        const std::string after = testing::internal::GetCapturedStderr();
        EXPECT_EQ(theEngine().game_clock.frame_count, before + 3) << "the game goes on";
        EXPECT_FALSE(windowShown("ERROR")) << after;
        EXPECT_EQ(after, "") << "nothing fails any more";
    }

    // Initialised with the fixture and hence before SetUp, which would be too late for setting the
    // watchdog's time.
    pelko::inspector::GameSceneView view{theEngine().views};
};

TEST_F(InspectorGuards, GameCodeThatNeverReturnsOrAbortsEndsWithItsFailureAndTheGameGoesOn) {
    struct Case {
        const char* component;
        const char* member;  // empty: "Destroy"
        bool watchdog;       // false: the code aborts the thread itself
    };
    // Both ways of ending, interrupted by the watchdog or aborting itself, are paired with both
    // ways into game code, a getter and "Destroy".
    const Case cases[] = {
        {"StuckGetter", "Stuck", true},
        {"AbortingGetter", "Aborting", false},
        {"StuckOnDestroy", "", true},
        {"AbortsOnDestroy", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        int member = -1;
        const ObjectRef object = makeWith(c.component, c.member, member);
        std::string failure;
        testing::internal::CaptureStderr();
        if (*c.member == '\0') {
            failure = view.destroy(object);
            EXPECT_FALSE(view.isLive(object)) << "the object is gone even so";
        } else {
            ASSERT_GE(member, 0);
            FieldValue value;
            EXPECT_FALSE(view.readMember(object, 1, member, value, failure));
        }
        const std::string report = testing::internal::GetCapturedStderr();
        // An interrupted call is reported once; code that aborts its own thread returns without
        // the watchdog stepping in.
        EXPECT_EQ(count(report, interrupting), c.watchdog ? 1 : 0) << report;
        // The text is the same in both cases, so the watchdog's line on stderr is what tells them
        // apart.
        EXPECT_EQ(failure, "ThreadAbortException: Thread was being aborted.");
        expectTheGameGoesOn();
    }
}

TEST_F(InspectorGuards, AStringIsConvertedOnlyAsFarAsTheWindowShowsIt) {
    int huge = -1;
    const ObjectRef object = makeWith("Troubled", "Huge", huge);
    // The second object is made just for Wide's index. Both carry the same component type, so the
    // index also fits the first object, which is read below.
    int wide = -1;
    makeWith("Troubled", "Wide", wide);
    FieldValue value;
    std::string failure;
    ASSERT_TRUE(view.readMember(object, 1, huge, value, failure)) << failure;
    EXPECT_EQ(value.text, std::string(pelko::gui::shown_text_bytes, 'x')) << "of 10 million characters";
    // Two bytes a character: as many whole ones as fit.
    ASSERT_TRUE(view.readMember(object, 1, wide, value, failure)) << failure;
    std::string whole;
    // 127 characters of two bytes are 254 bytes; one more would make 256 and no longer fit. A cut
    // inside a character would leave broken UTF-8.
    for (int i = 0; i < 127; ++i) whole += "\u00fc";
    EXPECT_EQ(value.text, whole);
}

TEST_F(InspectorGuards, AFailedGetterIsShownWithoutBeingCalledAgainUntilTheSelectionChanges) {
    const Made troubled = make("red.png", 300, 500, 40, 0, "PelkoInspectorTests.FailsEachTime");
    openScene();
    // The count is static and may carry over from earlier objects, so the checks compare with this
    // value instead of with zero.
    const int before = countedReads();
    click({300, 500});
    ASSERT_EQ(selected(), (ObjectRef{troubled.slot, troubled.id}));
    frames(10);
    EXPECT_EQ(countedReads(), before + 1) << "the failed getter was called again";
    // The expected text has no spaces because the drawn letters are compared without them.
    EXPECT_NE(drawnLetters("Scene").find("Counted:InvalidOperationException:failseachtime"), std::string::npos)
        << "its failure is still shown: " << drawnLetters("Scene");

    // An empty spot: clicking it clears the selection, and with it the remembered failure.
    click({700, 300});
    ASSERT_TRUE(selected().empty());
    click({300, 500});
    frames(2);
    EXPECT_EQ(countedReads(), before + 2) << "selected anew, it is called again";
}

TEST_F(InspectorGuards, NaNIsShownAsNaN) {
    const Made troubled = make("red.png", 300, 500, 40, 0, "PelkoInspectorTests.Troubled");
    openScene();
    click({300, 500});
    ASSERT_EQ(selected(), (ObjectRef{troubled.slot, troubled.id}));
    frames(1);
    const std::string drawn = drawnLetters("Scene");
    // A field's label is drawn after its value, so "NaN" is directly followed by the field's name.
    EXPECT_NE(drawn.find("NaNNotANumber"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("NaNAlsoNotANumber"), std::string::npos) << drawn;
    // The search is case-sensitive: it finds the lower-case "nan" that printf-style formatting
    // gives, not the wanted "NaN".
    EXPECT_EQ(drawn.find("nan"), std::string::npos) << drawn;
}

}  // namespace
