/*
 * Checks the runtime wrapper against the runtime that the test environment has already started:
 * its domain, its start message, its failures and the lifetime of loaded assemblies. Failures are
 * caught by failureOf and compared by message, source file and function, so renaming or moving the
 * throwing code means changing the expected text here.
 */
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ManagedTestSupport.h"
#include "MonoEnvironment.h"
#include "mono/Runtime.h"
#include "mono/mono.h"

namespace pelko::test {
namespace {

TEST(RuntimeJIT, StartsInItsOwnRootDomainAndSaysSo) {
    ASSERT_NE(runtime().domain, nullptr);
    EXPECT_EQ(mono_get_root_domain(), runtime().domain);
    EXPECT_EQ(mono_domain_get(), runtime().domain);
    EXPECT_EQ(runtimeStartOutput(), "initialized mono jit runtime\n");
}

// The working directory is a fresh folder for the life of this object.
class InFreshFolder {
public:
    InFreshFolder() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelko-runtime-XXXXXX").string();
        // mkdtemp writes the generated name over the X's, which is why the pattern is a writable
        // string and not a literal.
        folder = mkdtemp(pattern.data());
        std::filesystem::current_path(folder);
    }
    ~InFreshFolder() {
        // Step back out before deleting, so that the process isn't left standing in a directory
        // that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    // A copy would restore the directory and delete the folder a second time.
    InFreshFolder(const InFreshFolder&) = delete;
    InFreshFolder& operator=(const InFreshFolder&) = delete;

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
};

// Started from anywhere but its run directory, the runtime would end the
// process with its own complaint; the engine says where it looked instead,
// before the runtime is touched (it is running already in this process).
TEST(RuntimeJIT, WithoutItsRuntimeDirectoryItSaysWhereItLookedBeforeStarting) {
    const struct {
        const char* what;
        std::function<void()> lay_out;
    } cases[] = {
        {"no mono-libs", [] {}},
        {"mono-libs without config.xml", [] { std::filesystem::create_directory("mono-libs"); }},
        {"mono-libs a file", [] { std::ofstream("mono-libs") << "not a folder"; }},
        {"config.xml a folder", [] { std::filesystem::create_directories("mono-libs/config.xml"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const InFreshFolder folder;
        // Runs only once the fresh folder is the working directory, since the layouts use relative
        // paths.
        c.lay_out();
        ::testing::internal::CaptureStdout();
        const auto failure = failureOf([] { Mono::RuntimeJIT second("SecondDomain"); });
        // Empty output shows that the start message was not printed, so the failure came before
        // that point.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        ASSERT_TRUE(failure);
        // The folder is read back from the process while it still stands in it; leaving the loop
        // body deletes it.
        EXPECT_EQ(failure->message, "can't find the runtime directory 'mono-libs' in '" +
                                        std::filesystem::current_path().string() +
                                        "': start pelko from its run directory");
        EXPECT_EQ(failure->file, "src/mono/Runtime.cpp");
        EXPECT_EQ(failure->function, "RuntimeJIT");
    }
    EXPECT_EQ(mono_domain_get(), runtime().domain) << "the running runtime is untouched";
}

TEST(RuntimeJIT, AnAssemblyThatCantBeOpenedIsReportedByName) {
    const auto failure = failureOf([] { runtime().loadAssembly("NoSuchAssembly.dll"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "can't load assembly 'NoSuchAssembly.dll'");
    EXPECT_EQ(failure->file, "src/mono/Runtime.cpp");
    EXPECT_EQ(failure->function, "loadAssembly");
}

// The wrappers are distinct objects, yet each must find the class by itself.
TEST(RuntimeJIT, LoadingOneAssemblyTwiceGivesTwoUsableObjects) {
    const auto first = runtime().loadAssembly("MonoTestFixtures.dll");
    const auto second = runtime().loadAssembly("MonoTestFixtures.dll");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->getClass("Fixtures", "Empty"), nullptr);
    EXPECT_NE(second->getClass("Fixtures", "Empty"), nullptr);
}

// The class pointer is borrowed from an Assembly object that is destroyed at the end of the inner
// block. Looking up a method, creating an object and calling it must still work afterwards: 41
// goes in and 42 comes out.
TEST(Assembly, ClassesStayUsableAfterTheLastPointerIsGone) {
    MonoClass* echo_class = nullptr;
    {
        const auto assembly = runtime().loadAssembly("MonoTestFixtures.dll");
        echo_class = assembly->getClass("Fixtures", "Echo");
    }
    const Mono::Method<int(int)> add_one(echo_class, "AddOne");
    EXPECT_EQ(add_one(newObject(runtime().domain, echo_class), 41), 42);
}

TEST(Assembly, FindsClassesByNamespaceAndName) {
    MonoClass* empty = fixtures().getClass("Fixtures", "Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(mono_class_get_name(empty), "Empty");
    EXPECT_STREQ(mono_class_get_namespace(empty), "Fixtures");

    // An empty string selects the global namespace, and Mono reports that namespace as an empty
    // string too, not as null.
    MonoClass* global = fixtures().getClass("", "GlobalFixture");
    ASSERT_NE(global, nullptr);
    EXPECT_STREQ(mono_class_get_name(global), "GlobalFixture");
    EXPECT_STREQ(mono_class_get_namespace(global), "");
}

TEST(Assembly, AMissingClassIsReportedAsNamespaceDotName) {
    struct Case {
        std::string name_space;
        std::string name;
        std::string message;
    };
    // The dot is kept even when the namespace is empty, hence '.Missing'. The last two rows differ
    // from the existing Fixtures.Empty only in case, so the lookup must be case-sensitive.
    const Case cases[] = {
        {"Fixtures", "Missing", "can't get class 'Fixtures.Missing'"},
        {"", "Missing", "can't get class '.Missing'"},
        // Only the global namespace is searched with an empty one.
        {"", "Empty", "can't get class '.Empty'"},
        {"fixtures", "Empty", "can't get class 'fixtures.Empty'"},
        {"Fixtures", "empty", "can't get class 'Fixtures.empty'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto failure = failureOf([&] { fixtures().getClass(c.name_space, c.name); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->file, "src/mono/Assembly.cpp");
        EXPECT_EQ(failure->function, "getClass");
    }
}

}  // namespace
}  // namespace pelko::test
