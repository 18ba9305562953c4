// What "ERROR" and standard error show of a game project's failure: a
// headline of what the game's code did (its exception, and where in the
// game's own files), then the engine's report as it always was, with the
// stack naming the game's files relative to its folder. pelko's own game's
// "ERROR" stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "support/DrawnLetters.h"
#include "support/EngineHost.h"
#include "support/UiInput.h"

namespace pelko {

namespace {

const test::RegisterEngineSetup setup({.fixtures = "GameErrorsFixtures.dll", .vsync = false});

// Where the fixture's stack traces say its file is.
const std::string game_folder = "tests/engine/fixtures";
// Ship.cs, the line of its throw.
const std::string throw_line = "Ship.cs:18";

class GameErrors : public testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureWindowOpen(); }

    void TearDown() override {
        test::engine().useGameFolder("");
        for (auto at = test::engine().game_object_pool.begin(); at != test::engine().game_object_pool.end();)
            test::engine().destroyGameObject((at++).getIndex());
    }

    // The ship's failure, shown: what standard error had.
    static std::string failShip() {
        game::GameObject& ship = test::engine().createGameObject();
        EXPECT_TRUE(test::engine().tryCreateComponent(ship, "ShipGame.Ship"));
        testing::internal::CaptureStderr();
        test::frames(3);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(test::windowShown("ERROR")) << report;
        return report;
    }

    static void closeError() {
        test::click(test::closeButtonOf("ERROR"));
        test::frames(2);
        EXPECT_FALSE(test::windowShown("ERROR"));
    }
};

TEST_F(GameErrors, AGameProjectsErrorStartsWithWhatItsCodeDidAndNamesItsFilesInItsFolder) {
    test::engine().useGameFolder(game_folder);
    const std::string report = failShip();
    EXPECT_NE(report.find("in " + throw_line), std::string::npos) << report;
    EXPECT_EQ(report.find(game_folder + "/Ship.cs"), std::string::npos) << "standard error names the folder\n"
                                                                        << report;
    const std::string shown = test::drawnLetters("ERROR");
    const size_t headline = shown.find("System.InvalidOperationException:theshipbroke" "at" + throw_line);
    const size_t report_text = shown.find("Catchedexception:SomeC#exceptionoccured");
    EXPECT_NE(headline, std::string::npos) << shown;
    ASSERT_NE(report_text, std::string::npos) << shown;
    EXPECT_LT(headline, report_text) << "the headline comes first\n" << shown;
    EXPECT_NE(shown.find("in" + throw_line, report_text), std::string::npos) << shown;
    EXPECT_EQ(shown.find(game_folder), std::string::npos) << shown;
    const long long updates = [] {
        MonoClass* ship = test::fixtures().getClass("ShipGame", "Ship");
        long long count = 0;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), ship),
                                    mono_class_get_field_from_name(ship, "Updates"), &count);
        return count;
    }();
    closeError();
    test::frames(3);
    MonoClass* ship = test::fixtures().getClass("ShipGame", "Ship");
    long long after = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), ship),
                                mono_class_get_field_from_name(ship, "Updates"), &after);
    EXPECT_GE(after, updates + 3) << "the game goes on";
}

TEST_F(GameErrors, PelkosOwnGamesErrorIsTheEnginesReportAsBefore) {
    failShip();
    const std::string shown = test::drawnLetters("ERROR");
    // The window's title, then the report.
    EXPECT_EQ(shown.rfind("ERRORCatchedexception:SomeC#exceptionoccured", 0), 0u) << shown;
    closeError();
}

}  // namespace

}  // namespace pelko
