/*
 * Checks DirectoryEvents against real files in a temporary folder. SetUp puts two watched files in
 * place before the watcher is made; the tests then write, rename or remove files and ask changed()
 * as a frame loop would. A true answer uses the change up, so asking again says false until
 * something new happens. The last test needs no folder: it gives a path that can't be watched and
 * checks the timed fallback.
 */
#include "reload/DirectoryEvents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace pelko::reload {
namespace {

constexpr int64_t settle_ns = 30'000'000;

class DirectoryEventsTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id keeps two runs at the same time out of each other's folder; remove_all
        // clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() / ("pelko-directory-events-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        write("Game.dll", "first");
        write("Pelko.dll", "first");
        // As a build's: the API, then the game or its errors, last.
        events = DirectoryEvents(folder.string(), {"Pelko.dll"}, {"Game.dll", "build-errors.txt"}, settle_ns);
        // Without events the watcher would answer by the clock, where changed() can be true with
        // no file touched, and the counts below would mean nothing.
        ASSERT_TRUE(events.onEvents());
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // As a build puts a file in: written aside, then renamed over.
    void moveIn(const std::string& name, const std::string& text) {
        write("." + name + ".new", text);
        fs::rename(folder / ("." + name + ".new"), folder / name);
    }
    // What the looks of frames 10 ms apart say, for `ms` ms.
    int changesWithin(int ms) {
        // For ms = 150 this looks 16 times (0, 10, ... 150). A change told twice gives 2 and
        // fails, and the 30 ms of settling are long over by the last look.
        int changes = 0;
        for (int waited = 0; waited <= ms; waited += 10) {
            if (events.changed()) ++changes;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return changes;
    }

    fs::path folder;
    DirectoryEvents events;
};

TEST_F(DirectoryEventsTest, EachWayANameChangesIsOneChangeAndOthersAreNone) {
    struct Case {
        const char* what;
        std::function<void(DirectoryEventsTest&)> act;
        int changes;
    };
    const Case cases[] = {
        {"nothing happens", [](DirectoryEventsTest&) {}, 0},
        {"a build renames a new one in", [](DirectoryEventsTest& t) { t.moveIn("Game.dll", "second"); }, 1},
        {"a file is written in place", [](DirectoryEventsTest& t) { t.write("Game.dll", "third"); }, 1},
        {"a watched file appears", [](DirectoryEventsTest& t) { t.write("build-errors.txt", "error"); }, 1},
        {"a watched file is removed", [](DirectoryEventsTest& t) { fs::remove(t.folder / "build-errors.txt"); }, 1},
        {"another file changes", [](DirectoryEventsTest& t) { t.moveIn("Game.dll.mdb", "symbols"); }, 0},
        {"the API alone", [](DirectoryEventsTest& t) { t.moveIn("Pelko.dll", "second"); }, 1},
        {"a build: the API, then the game",
         [](DirectoryEventsTest& t) {
             t.moveIn("Pelko.dll", "third");
             t.moveIn("Game.dll.mdb", "symbols");
             t.moveIn("Game.dll", "fourth");
         },
         1},
        {"a burst of renames",
         [](DirectoryEventsTest& t) {
             for (int i = 0; i < 5; ++i) {
                 t.moveIn("Game.dll", "burst " + std::to_string(i));
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
             }
         },
         1},
    };
    // The cases share one folder and one watcher and run in order: the removal needs the
    // build-errors.txt of the case before it.
    for (const Case& c : cases) {
        c.act(*this);
        EXPECT_EQ(changesWithin(150), c.changes) << c.what;
    }
}

TEST_F(DirectoryEventsTest, AChangeIsToldOnceItHasSettledOrAtOnceWhenItsLastFileCame) {
    moveIn("Pelko.dll", "second");
    EXPECT_FALSE(events.changed()) << "told while the build may still be moving files in";
    // 40 ms in all: the 30 ms that a change of Pelko.dll alone has to rest, and 10 to spare.
    std::this_thread::sleep_for(std::chrono::nanoseconds(settle_ns + 10'000'000));
    EXPECT_TRUE(events.changed());
    EXPECT_FALSE(events.changed());

    moveIn("Pelko.dll", "third");
    EXPECT_FALSE(events.changed());
    moveIn("Game.dll", "third");
    EXPECT_TRUE(events.changed()) << "the game comes last";
    EXPECT_FALSE(events.changed());
}

TEST(DirectoryEventsFallback, AFolderThatCantBeWatchedIsLookedAtByTheClock) {
    DirectoryEvents events("/no/such/folder/for/pelko", {"Pelko.dll"}, {"Game.dll"}, settle_ns);
    EXPECT_FALSE(events.onEvents());
    EXPECT_TRUE(events.changed());
    EXPECT_FALSE(events.changed()) << "not again before the interval";
    std::this_thread::sleep_for(std::chrono::nanoseconds(DirectoryEvents::fallback_interval_ns));
    EXPECT_TRUE(events.changed());
}

}  // namespace
}  // namespace pelko::reload
