// Which game a run directory holds: pelko's own, a game project in
// development (game-folder) or a shipped game (game-package), and whether
// the environment asks for the debug UI in a shipped one. Real files in a
// temporary run directory.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/GameProject.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;

// findGameProject() takes no argument, so SetUp() makes root/run the process's working directory
// and write() places the marker files there.
class RunDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array.
        char pattern[] = "/tmp/pelko-run-dir-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The resolved path keeps comparisons with root / "run" exact even where /tmp is a
        // symbolic link.
        root = fs::canonical(pattern);
        fs::create_directories(root / "run");
        fs::create_directories(root / "games" / "spinners");
        before = fs::current_path();
        fs::current_path(root / "run");
    }
    void TearDown() override {
        // The process has to leave the directory before it is removed, or the next SetUp() would
        // ask for a current path that no longer exists.
        fs::current_path(before);
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // findGameProject() reads it.
    void write(const char* name, const std::string& text) { std::ofstream(root / "run" / name) << text; }
    // The failure's message without its throw site.
    static std::string refusal() {
        try {
            findGameProject();
        } catch (const std::exception& failure) {
            // Without a newline find gives npos and substr keeps the whole message.
            const std::string text = failure.what();
            return text.substr(0, text.find('\n'));
        }
        return "found";
    }

    fs::path root;
    fs::path before;
};

TEST_F(RunDirectory, NoMarkerIsPelkosOwnGame) { EXPECT_FALSE(findGameProject().has_value()); }

TEST_F(RunDirectory, AGameFolderIsAGameInDevelopmentNamedAfterItsFolder) {
    // The second spelling ends in a slash, for which path::filename() is empty; the name still has
    // to be "spinners".
    for (const std::string& named : {(root / "games" / "spinners").string(), (root / "games" / "spinners/").string()}) {
        write("game-folder", named + "\n");
        const std::optional<GameProject> game = findGameProject();
        ASSERT_TRUE(game.has_value()) << named;
        EXPECT_EQ(game->name, "spinners") << named;
        EXPECT_FALSE(game->packaged);
        EXPECT_EQ(game->assets(), fs::path(named) / "assets");
    }
}

TEST_F(RunDirectory, AGamePackageIsAShippedGameWhoseFolderIsTheRunDirectory) {
    write("game-package", "ball game\n");
    const std::optional<GameProject> game = findGameProject();
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->name, "ball game");
    EXPECT_TRUE(game->packaged);
    EXPECT_EQ(game->folder, root / "run");
    EXPECT_EQ(game->assets(), root / "run" / "assets");
}

TEST_F(RunDirectory, AGamePackageWhoseNameCantNameAFolderIsRefused) {
    // The explicit length keeps the embedded null; without it the string would be just "a", a
    // usable name.
    const std::vector<std::string> names = {"", "\n", ".", "..", "saves/../x", "a/b", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        write("game-package", name + "\n");
        const std::string shown = name.substr(0, name.find('\0'));
        EXPECT_NE(refusal().find("can't"), std::string::npos) << "'" << shown << "': " << refusal();
    }
    write("game-package", "a/b\n");
    EXPECT_EQ(refusal(), "the game's name 'a/b' (named in 'game-package') can't name a folder");
}

TEST(DebugUi, OnlyPelkoDebugOneAsksForIt) {
    // "11" is there to catch a comparison of the first character only.
    const struct {
        const char* value;  // null: unset
        bool wanted;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"", false}, {"yes", false}, {"11", false}};
    for (const auto& each : cases) {
        if (each.value == nullptr) unsetenv("PELKO_DEBUG");
        else setenv("PELKO_DEBUG", each.value, 1);
        EXPECT_EQ(debugUiWanted(), each.wanted) << (each.value ? each.value : "unset");
    }
    // The environment belongs to the whole process, so the last value must not stay for later
    // tests.
    unsetenv("PELKO_DEBUG");
}

}  // namespace
}  // namespace pelko
