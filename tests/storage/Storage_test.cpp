// Pelko.Storage and Assets.ReadText/ReadBytes as a game calls them: real
// files in a data folder of the test's own and in a game's assets folder,
// the names a game may give and those refused, and a disk too full for the
// save.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "resources/assets.h"
#include "storage/GameStorage.h"
#include "support/EngineHost.h"

namespace {

namespace fs = std::filesystem;

// The last component of the data folder's path. The setup hands it to the engine and dataFolder()
// appends it, so both sides have to use this one constant.
constexpr const char* game_name = "storage-test";

// The test's own folder: the data folder's parent, the game's assets, and
// what lies outside both.
fs::path& scratch() {
    static fs::path folder;
    return folder;
}

// Makes missing parent folders first, since opening a file for output doesn't create them. The
// stream is a temporary that closes at the end of the statement, so the bytes can be read back as
// soon as this returns.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads through stream buffer iterators, which skip no whitespace. A file that can't be opened
// gives an empty string, just as an empty file does.
std::string contentOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const pelko::test::RegisterEngineSetup setup({
    .constructed =
        [](pelko::Engine&) {
            // mkdtemp replaces the X's in place, so this has to be a writable array and not a
            // pointer to a literal.
            char pattern[] = "/tmp/pelko-storage-XXXXXX";
            if (mkdtemp(pattern) == nullptr) std::abort();
            scratch() = pattern;
            // Registered after the first call of scratch(), so at exit this runs before that
            // static path is destroyed. The error_code overload keeps a failed removal from
            // throwing out of the exit handler.
            std::atexit([] {
                std::error_code error;
                fs::remove_all(scratch(), error);
            });
            // The full disk's tmpfs, when the test runs in one.
            const char* full_disk = std::getenv("PELKO_TEST_FULL_DISK");
            // With a full disk given, the saves go there while the assets stay in scratch().
            // setenv copies the value, so the temporary path may die at the end of the statement.
            setenv("XDG_DATA_HOME", full_disk != nullptr ? full_disk : (scratch() / "data").c_str(), 1);
            pelko::storage::useGameName(game_name);
            const fs::path assets = scratch() / "game" / "assets";
            // The literal is split after the byte order mark because the f of "first" is a hex
            // digit and would be taken into the \xBF escape. Reading the asset must give the text
            // without the mark.
            write(assets / "levels" / "1.txt", "\xEF\xBB\xBF" "first level\nsecond line");
            // The explicit length keeps the leading zero byte, at which a plain C string would
            // end.
            write(assets / "data.bin", std::string("\x00\xFF\x10", 3));
            write(scratch() / "secret.txt", "outside");
            // A relative link target is resolved from the link's own folder: from game/assets, two
            // levels up is scratch(), where secret.txt lies.
            fs::create_symlink("../../secret.txt", assets / "secret.txt");
            pelko::resources::useGameAssets(assets);
        },
    .fixtures = "StorageFixtures.dll",
});

// Signature covers the managed method's parameters and result; the call sites pass a nullptr ahead
// of those arguments.
template <typename Signature>
Mono::Method<Signature> probe(const char* name) {
    return {pelko::test::fixtures().getClass("PelkoStorageTests", "Probe"), name};
}

MonoString* managed(const std::string& text) { return pelko::test::newString(mono_domain_get(), text); }
std::string str(MonoString* text) { return pelko::test::toUtf8(text); }

// For probe methods that take one name. They report in text: "ok", "ok: " and a value, or the
// exception's type and message, so one string comparison covers success and failure alike.
std::string call(const char* method, const std::string& name) {
    return str(probe<MonoString*(MonoString*)>(method)(nullptr, managed(name)));
}
std::string writeText(const std::string& name, const std::string& text) {
    return str(probe<MonoString*(MonoString*, MonoString*)>("WriteText")(nullptr, managed(name), managed(text)));
}
std::string writeFilled(const std::string& name, int32_t size, int32_t fill) {
    return str(probe<MonoString*(MonoString*, int32_t, int32_t)>("WriteFilled")(nullptr, managed(name), size, fill));
}
// Passes a null reference, which is not the same as an empty name: null raises
// ArgumentNullException, "" raises ArgumentException.
std::string nullName(const char* method) {
    return str(probe<MonoString*(MonoString*)>(method)(nullptr, nullptr));
}

// Reads the environment on each call, so the variable must be set, and a test that changes it must
// put it back. It composes the path without creating anything.
fs::path dataFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / game_name; }

// The files of the data folder that a write leaves besides the saves.
std::vector<std::string> stagedFiles() {
    std::vector<std::string> staged;
    std::error_code error;
    // With the error_code overload a missing data folder yields an empty range, and so an empty
    // list, instead of an exception.
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder(), error))
        if (entry.path().filename().string().find(".new-") != std::string::npos)
            staged.push_back(entry.path().string());
    return staged;
}

class Storage : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so tests of this fixture leave the small
    // full-disk folder alone.
    void SetUp() override {
        if (std::getenv("PELKO_TEST_FULL_DISK") != nullptr) GTEST_SKIP() << "runs as storage_test";
    }
};

TEST_F(Storage, TheFolderIsTheGamesUnderXdgDataHomeAndIsMadeOnFirstUse) {
    EXPECT_EQ(str(probe<MonoString*()>("Folder")(nullptr)), "ok: " + dataFolder().string());
    EXPECT_TRUE(fs::is_directory(dataFolder()));
}

TEST(DataFolder, XdgDataHomeWhenAbsoluteElseTheHomesLocalShare) {
    // Copied into a string, because the pointer from getenv may no longer be valid once the loop
    // changes the variable.
    const std::string saved = std::getenv("XDG_DATA_HOME");
    const std::string home = std::getenv("HOME");
    struct Case {
        const char* xdg;  // null: unset
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/srv/data", "/srv/data/breakout"},
        {nullptr, fs::path(home) / ".local/share/breakout"},
        {"", fs::path(home) / ".local/share/breakout"},
        // Relative: ignored, as the XDG base directory rules have it.
        {"data", fs::path(home) / ".local/share/breakout"},
    };
    // The checks in this loop are EXPECT, not ASSERT, so a failing case still reaches the line
    // that restores the variable.
    for (const Case& each : cases) {
        if (each.xdg == nullptr) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", each.xdg, 1);
        EXPECT_EQ(pelko::storage::dataFolderOf("breakout"), each.expected) << (each.xdg ? each.xdg : "unset");
    }
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST_F(Storage, NamesGoodAndRefused) {
    // Inside the data folder: a folder that a name may lead into, and links
    // that lead out of it.
    fs::create_directories(dataFolder());
    fs::create_directories(scratch() / "elsewhere");
    fs::create_symlink(scratch() / "elsewhere", dataFolder() / "out");
    // From the data folder, data/storage-test, two levels up is scratch(), so this points at the
    // existing secret.txt. The next link points at a name that doesn't exist there, which a write
    // following it would create.
    fs::create_symlink("../../secret.txt", dataFolder() / "link.txt");
    fs::create_symlink("../../nothing.txt", dataFolder() / "dangling.txt");
    const std::string refused = "System.ArgumentException: invalid storage name ";
    struct Case {
        std::string name;
        std::string written;  // what WriteText gave
    };
    // The order matters: "saves" can be refused as a folder because "saves/slot 1.txt" created
    // that folder earlier in the table.
    const std::vector<Case> cases = {
        {"save.txt", "ok"},
        {"saves/slot 1.txt", "ok"},
        {"deep/er/still.txt", "ok"},
        {"\xC3\xBCnicode.txt", "ok"},
        {"", refused + "'': it is empty"},
        {"/tmp/save.txt", refused + "'/tmp/save.txt': it is absolute; names are relative to the game's data folder"},
        {"../save.txt", refused + "'../save.txt': it holds '..'"},
        {"saves/../../save.txt", refused + "'saves/../../save.txt': it holds '..'"},
        {"..", refused + "'..': it holds '..'"},
        {"saves\\slot.txt", refused + "'saves\\slot.txt': it holds a backslash; folders are separated by '/'"},
        {std::string("save.txt\0.bak", 13), refused + "'save.txt\\0...': it holds a NUL character"},
        {"out/save.txt", refused + "'out/save.txt': it leads out of the game's data folder through a symbolic link"},
        {"link.txt", refused + "'link.txt': it leads out of the game's data folder through a symbolic link"},
        {"dangling.txt", refused + "'dangling.txt': it leads out of the game's data folder through a symbolic link"},
        {"saves", refused + "'saves': it is a folder, not a file"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(writeText(each.name, "kept"), each.written);
        if (each.written == "ok") {
            EXPECT_EQ(call("ReadText", each.name), "ok: kept");
            // Reads the file directly as well, so a name that was mapped to some other place
            // consistently by both WriteText and ReadText would still fail.
            EXPECT_EQ(contentOf(dataFolder() / each.name), "kept");
        } else {
            // Every call refuses the same names the same way.
            for (const char* method : {"ReadText", "Exists", "Delete"})
                EXPECT_EQ(call(method, each.name), each.written) << method;
        }
    }
    // The error text alone doesn't show that nothing was written. These two look at the targets of
    // "link.txt" and "out/save.txt" themselves.
    EXPECT_EQ(contentOf(scratch() / "secret.txt"), "outside");
    EXPECT_TRUE(fs::is_empty(scratch() / "elsewhere"));
    EXPECT_EQ(nullName("ReadText"), "System.ArgumentNullException: Value cannot be null.");
}

TEST_F(Storage, MissingFilesExistsAndDelete) {
    EXPECT_EQ(call("ReadText", "missing.txt"),
              "System.IO.FileNotFoundException: there is no file 'missing.txt' in the game's data folder");
    EXPECT_EQ(call("Exists", "missing.txt"), "ok: false");
    // Deleting a missing file is an answer, false, where reading one is an exception.
    EXPECT_EQ(call("Delete", "missing.txt"), "ok: false");
    ASSERT_EQ(writeText("gone.txt", "soon"), "ok");
    EXPECT_EQ(call("Exists", "gone.txt"), "ok: true");
    EXPECT_EQ(call("Delete", "gone.txt"), "ok: true");
    EXPECT_EQ(call("Exists", "gone.txt"), "ok: false");
    EXPECT_FALSE(fs::exists(dataFolder() / "gone.txt"));
    EXPECT_EQ(call("Delete", "gone.txt"), "ok: false");
}

TEST_F(Storage, ContentsComeBackAsWrittenAndAWriteLeavesNothingBeside) {
    EXPECT_EQ(call("BytesRoundTrip", "all bytes.dat"), "ok: same");
    // An empty save is a save, not a missing one.
    ASSERT_EQ(writeText("empty.txt", ""), "ok");
    EXPECT_EQ(call("ReadText", "empty.txt"), "ok: ");
    ASSERT_EQ(writeText("twice.txt", "first, and longer"), "ok");
    // The second text is shorter on purpose: written over the first without truncation, it would
    // leave "second and longer".
    ASSERT_EQ(writeText("twice.txt", "second"), "ok");
    EXPECT_EQ(contentOf(dataFolder() / "twice.txt"), "second");
    // A byte order mark from another editor is not part of the text.
    write(dataFolder() / "marked.txt", "\xEF\xBB\xBF" "text");
    EXPECT_EQ(call("ReadText", "marked.txt"), "ok: text");
    EXPECT_EQ(call("WriteNullBytes", "null.dat"), "System.ArgumentNullException: Value cannot be null.");
    // Storage works away from the main thread, whereas the same attempt on an asset raises
    // InvalidOperationException in the AssetFiles test.
    EXPECT_EQ(str(probe<MonoString*(MonoString*, MonoString*)>("WriteOnAnotherThread")(nullptr, managed("thread.txt"),
                                                                                     managed("from a task"))),
              "ok: from a task");
    // Comes last so that it covers the writes above, the overwrite and the rejected null included.
    EXPECT_EQ(stagedFiles(), std::vector<std::string>{});
}

TEST(AssetFiles, NamesGoodAndRefusedWithWhatTheyRead) {
    // This suite doesn't use the Storage fixture, so it has to make the same check itself.
    if (std::getenv("PELKO_TEST_FULL_DISK") != nullptr) GTEST_SKIP() << "runs as storage_test";
    const std::string refused = "System.ArgumentException: invalid asset name ";
    struct Case {
        std::string name;
        std::string read;
    };
    const std::vector<Case> cases = {
        {"levels/1.txt", "ok: first level\nsecond line"},
        {"../assets/levels/1.txt", refused + "'../assets/levels/1.txt': it holds '..'"},
        {"/etc/hostname", refused + "'/etc/hostname': it is absolute; names are relative to the game's assets folder"},
        {"levels\\1.txt", refused + "'levels\\1.txt': it holds a backslash; folders are separated by '/'"},
        {std::string("levels/1.txt\0x", 14), refused + "'levels/1.txt\\0...': it holds a NUL character"},
        {"", refused + "'': it is empty"},
        {"secret.txt", refused + "'secret.txt': it leads out of the game's assets folder through a symbolic link"},
        {"levels", refused + "'levels': it is a folder, not a file"},
        {"levels/2.txt", "System.IO.FileNotFoundException: can't find asset 'levels/2.txt'"},
    };
    for (const Case& each : cases) EXPECT_EQ(call("ReadAssetText", each.name), each.read) << each.name;
    EXPECT_EQ(call("ReadAssetBytes", "data.bin"), "ok: 00-FF-10");
    // pelko's own embedded assets are found as sprites find them.
    EXPECT_EQ(call("ReadAssetBytes", "tutel.png").substr(0, 15), "ok: 89-50-4E-47");
    EXPECT_EQ(nullName("ReadAssetText"), "System.ArgumentNullException: Value cannot be null.");
    // rfind from position 0 can match only at the start, so 0 means the result begins with this
    // type. The message after it is left open.
    EXPECT_EQ(call("ReadAssetOnAnotherThread", "levels/1.txt").rfind("System.InvalidOperationException: ", 0), 0u);
}

// In a tmpfs of 1 MiB: a save that fits, then one that doesn't.
TEST(FullDisk, AWriteThatDoesntFitRaisesIOExceptionAndLeavesTheOldSaveWhole) {
    if (std::getenv("PELKO_TEST_FULL_DISK") == nullptr) GTEST_SKIP() << "runs as storage_full_disk_test";
    constexpr int32_t old_size = 400 * 1024;
    ASSERT_EQ(writeFilled("save.dat", old_size, 'a'), "ok");
    // 700 KiB would fit in the 1024 KiB alone, but not beside the old 400 KiB. The write fails
    // because the old save is kept until the new one is complete.
    EXPECT_EQ(writeFilled("save.dat", 700 * 1024, 'b'),
              "System.IO.IOException: can't write 'save.dat' in the game's data folder: No space left on device");
    EXPECT_EQ(contentOf(dataFolder() / "save.dat"), std::string(old_size, 'a'));
    EXPECT_EQ(stagedFiles(), std::vector<std::string>{});
    // The space the failed write took is free again.
    EXPECT_EQ(writeFilled("save.dat", old_size, 'c'), "ok");
    EXPECT_EQ(contentOf(dataFolder() / "save.dat"), std::string(old_size, 'c'));
}

}  // namespace
