// The cache of assets by resource name, with an asset type of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// An entry that costs as many bytes as its resource has.
struct Sized {
    explicit Sized(const Resource& resource) : name(resource.name), bytes(resource.size) {}
    std::string name;
    uint64_t bytes;
};
uint64_t cacheCost(const Sized& sized) { return sized.bytes; }

TEST(Cache, IdleEntriesLeaveLeastRecentlyUsedFirstAndHeldOnesStay) {
    test::initRegistryOnce();
    const uint64_t font = getResource("fonts/DroidSans.ttf").size;
    const uint64_t turtle = getResource("tutel.png").size;
    // Room for the font or the turtle idle, not both.
    CacheStorage<Sized> cache(IdleLimit{8, std::max(font, turtle)});
    cache.hold("tutel.png");
    cache.getOrCreate("tutel.png");
    cache.getOrCreate("fonts/DroidSans.ttf");
    EXPECT_EQ(cache.size(), 2u) << "a held entry costs the idle ones nothing";
    EXPECT_EQ(cache.idleBytes(), font);

    cache.release("tutel.png");
    EXPECT_EQ(cache.size(), 1u) << "the least recently used idle entry went";
    EXPECT_EQ(cache.getOrCreate("tutel.png").name, "tutel.png");
    EXPECT_EQ(cache.idleEntries(), 1u);
    EXPECT_EQ(cache.idleBytes(), turtle) << "the newest stays, whatever it costs";

    // Holds count: two holders, one release, still held.
    cache.hold("fonts/DroidSans.ttf");
    cache.hold("fonts/DroidSans.ttf");
    cache.getOrCreate("fonts/DroidSans.ttf");
    cache.release("fonts/DroidSans.ttf");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.idleBytes(), turtle);
    cache.erase("fonts/DroidSans.ttf");
    cache.release("fonts/DroidSans.ttf");
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.idleBytes(), turtle);
    cache.clear();
    EXPECT_EQ(cache.idleEntries(), 0u);
    EXPECT_EQ(cache.idleBytes(), 0u);
}

}  // namespace
}  // namespace pelko::resources
