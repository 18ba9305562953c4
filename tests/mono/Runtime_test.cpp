#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>

#include "ManagedTestSupport.h"
#include "MonoEnvironment.h"
#include "mono/mono.h"

namespace pelko::test {
namespace {

TEST(RuntimeJIT, StartsInItsOwnRootDomainAndSaysSo) {
    ASSERT_NE(runtime().domain, nullptr);
    EXPECT_EQ(mono_get_root_domain(), runtime().domain);
    EXPECT_EQ(mono_domain_get(), runtime().domain);
    EXPECT_EQ(runtimeStartOutput(), "initialized mono jit runtime\n");
}

TEST(RuntimeJIT, AnAssemblyThatCantBeOpenedIsReportedByName) {
    const auto failure = failureOf([] { runtime().loadAssembly("NoSuchAssembly.dll"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "can't load assembly 'NoSuchAssembly.dll'");
    EXPECT_EQ(failure->file, "src/mono/Runtime.cpp");
    EXPECT_EQ(failure->function, "loadAssembly");
}

TEST(RuntimeJIT, LoadingOneAssemblyTwiceGivesTwoUsableObjects) {
    const auto first = runtime().loadAssembly("MonoTestFixtures.dll");
    const auto second = runtime().loadAssembly("MonoTestFixtures.dll");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->getClass("Fixtures", "Empty"), nullptr);
    EXPECT_NE(second->getClass("Fixtures", "Empty"), nullptr);
}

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
