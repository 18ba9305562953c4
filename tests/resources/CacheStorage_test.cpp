// The cache of assets by resource name, with an asset type of its own.

#include <gtest/gtest.h>

#include <string>

#include "registry_support.h"
#include "resources/CacheStorage.h"

namespace pelko::resources {
namespace {

// Counts how often the cache builds one, and what it was built from.
struct Probe {
    Probe(const Resource& resource, int& builds) : name(resource.name), first_byte(resource.openStream()->get()) {
        ++builds;
    }
    std::string name;
    int first_byte;
};

TEST(Cache, OpensTheResourceOnlyOnTheFirstCall) {
    test::initRegistryOnce();
    CacheStorage<Probe> cache;
    int builds = 0;
    for (int i = 0; i < 3; ++i) {
        const Probe& probe = cache.getOrCreate("tutel.png", builds);
        EXPECT_EQ(probe.name, "tutel.png");
        EXPECT_EQ(probe.first_byte, 0x89);
    }
    EXPECT_EQ(builds, 1);
    cache.getOrCreate("fonts/DroidSans.ttf", builds);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
}  // namespace pelko::resources
