// Asset lookup for a game project: the game's assets/ folder on disk first,
// then the embedded table, with every name that could leave the folder
// refused. Real files in a temporary game folder, the real embedded table.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "registry_support.h"
#include "resources/CacheStorage.h"
#include "resources/assets.h"

namespace pelko::resources {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string contentOf(const Resource& resource) {
    auto stream = resource.openStream();
    return {std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
}

// A game folder's assets/ with files, a nested one, links that stay inside
// and links that lead out, and a file outside the folder beside it.
class GameAssets : public ::testing::Test {
protected:
    void SetUp() override {
        test::initRegistryOnce();
        char pattern[] = "/tmp/pelko-assets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        assets = root / "game" / "assets";
        write(assets / "ball.png", "ball");
        write(assets / "bricks" / "red.png", "red brick");
        write(assets / "tutel.png", "the game's own turtle");
        write(assets / "name with spaces.png", "spaces");
        write(root / "secret.txt", "outside");
        write(root / "outside" / "thing.png", "outside too");
        fs::create_symlink("ball.png", assets / "same ball.png");
        fs::create_symlink("../../secret.txt", assets / "secret.png");
        fs::create_symlink(root / "outside", assets / "elsewhere");
        fs::create_symlink("../../nothing-here.png", assets / "dangling-out.png");
        fs::create_symlink("nothing-here.png", assets / "dangling-in.png");
        useGameAssets(assets);
    }
    void TearDown() override {
        useGameAssets({});
        fs::remove_all(root);
    }

    fs::path root;
    fs::path assets;
};

// What a lookup gives: the content of the asset found, or the failure's
// message.
std::string lookUp(const std::string& name) {
    try {
        return "found: " + contentOf(findAsset(name));
    } catch (const std::exception& failure) {
        return "failed: " + test::messageOf(failure);
    }
}

TEST_F(GameAssets, EachNameHasItsResult) {
    struct Case {
        std::string name;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"ball.png", "found: ball"},
        {"bricks/red.png", "found: red brick"},
        {"name with spaces.png", "found: spaces"},
        {"same ball.png", "found: ball"},
        {"./ball.png", "found: ball"},
        // The game's file wins over the embedded one of the same name.
        {"tutel.png", "found: the game's own turtle"},
        {"fonts/DroidSans.ttf", "found: " + test::readFile(PELKO_TEST_UI_FONT)},
        {"missing.png", "failed: can't find resource 'missing.png'"},
        {"bricks/blue.png", "failed: can't find resource 'bricks/blue.png'"},
        {"dangling-in.png", "failed: can't find resource 'dangling-in.png'"},
        {"Ball.png", "failed: can't find resource 'Ball.png'"},
        {"", "failed: invalid asset name '': it is empty"},
        {"/ball.png", "failed: invalid asset name '/ball.png': it is absolute; names are relative to the game's assets folder"},
        {(root / "secret.txt").string(),
         "failed: invalid asset name '" + (root / "secret.txt").string() +
             "': it is absolute; names are relative to the game's assets folder"},
        {"../assets/ball.png", "failed: invalid asset name '../assets/ball.png': it holds '..'"},
        {"bricks/../ball.png", "failed: invalid asset name 'bricks/../ball.png': it holds '..'"},
        {"..", "failed: invalid asset name '..': it holds '..'"},
        {"bricks\\red.png",
         "failed: invalid asset name 'bricks\\red.png': it holds a backslash; folders are separated by '/'"},
        {std::string("ball.png\0.txt", 13), "failed: invalid asset name 'ball.png\\0...': it holds a NUL character"},
        {"secret.png",
         "failed: invalid asset name 'secret.png': it leads out of the game's assets folder through a symbolic link"},
        {"elsewhere/thing.png", "failed: invalid asset name 'elsewhere/thing.png': it leads out of the game's "
                                "assets folder through a symbolic link"},
        {"elsewhere/missing.png", "failed: invalid asset name 'elsewhere/missing.png': it leads out of the game's "
                                  "assets folder through a symbolic link"},
        {"dangling-out.png", "failed: invalid asset name 'dangling-out.png': it leads out of the game's assets "
                             "folder through a symbolic link"},
        {"bricks", "failed: invalid asset name 'bricks': it is a folder, not a file"},
    };
    for (const Case& c : cases) EXPECT_EQ(lookUp(c.name), c.result) << "name '" << c.name << "'";
}

TEST_F(GameAssets, AFileIsReadAsItIsWhenLookedUpAgain) {
    const Resource& first = findAsset("ball.png");
    EXPECT_EQ(first.size, 4u);
    write(assets / "ball.png", "a bigger ball");
    const Resource& again = findAsset("ball.png");
    EXPECT_EQ(&again, &first) << "one resource per name, valid for the whole run";
    EXPECT_EQ(again.size, 13u);
    EXPECT_EQ(contentOf(again), "a bigger ball");

    // A file that went away after it was found is a failure when opened.
    fs::remove(assets / "ball.png");
    EXPECT_EQ(lookUp("ball.png"), "failed: can't find resource 'ball.png'");
}

// Something else put in the file's place between the lookup and the open:
// opening a FIFO for reading would wait for a writer for ever, and a folder
// opens but can't be read.
TEST_F(GameAssets, WhatIsOpenedIsCheckedAndOnlyARegularFileIsRead) {
    const struct {
        const char* what;
        void (*replace)(const fs::path&);
    } cases[] = {
        {"a FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = assets / "ball.png";
        fs::remove_all(path);
        write(path, "ball");
        const Resource& ball = findAsset("ball.png");
        fs::remove(path);
        c.replace(path);
        auto opened = std::async(std::launch::async, [&ball]() -> std::string {
            try {
                auto stream = ball.openStream();
                return "opened";
            } catch (const std::exception& failure) {
                return test::messageOf(failure);
            }
        });
        if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A writer lets the blocked open return, so that the test ends.
            const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            opened.wait();
            if (writer >= 0) close(writer);
            ADD_FAILURE() << "the open waited for a writer";
            continue;
        }
        EXPECT_EQ(opened.get(), "can't open asset 'ball.png': it is not a regular file");
    }
}

// The cache builds from the same lookup, so a game's file and a refused name
// reach whatever kind of asset it holds.
TEST_F(GameAssets, TheCacheBuildsFromTheGameFolder) {
    struct Content {
        Content(const Resource& resource) : bytes(contentOf(resource)) {}
        std::string bytes;
    };
    CacheStorage<Content> cache;
    EXPECT_EQ(cache.getOrCreate("bricks/red.png").bytes, "red brick");
    EXPECT_EQ(cache.getOrCreate("tutel.png").bytes, "the game's own turtle");
    EXPECT_THROW(cache.getOrCreate("../secret.txt"), std::exception);
    EXPECT_EQ(cache.size(), 2u);
}

TEST(NoGameAssets, NamesAreTheEmbeddedTableAlone) {
    test::initRegistryOnce();
    useGameAssets({});
    EXPECT_EQ(&findAsset("tutel.png"), &getResource("tutel.png"));
    EXPECT_EQ(lookUp("/tutel.png"), "failed: can't find resource '/tutel.png'");
    EXPECT_EQ(lookUp(""), "failed: can't find resource ''");
}

}  // namespace
}  // namespace pelko::resources
