#pragma once

// The name-keyed cache of assets built from embedded resources and game
// files: each one is built once, on first use, and reused from then on,
// while something holds it or while the idle ones fit their bound.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "resources/assets.h"
#include "resources/resources.h"

namespace pelko::resources {

// How much of what nobody holds a cache keeps for a later use.
struct IdleLimit {
    size_t entries = std::numeric_limits<size_t>::max();
    uint64_t bytes = std::numeric_limits<uint64_t>::max();
};

// One T per resource name, built from the resource on first use. An entry
// whose name is held (hold) stays until it is erased or the cache cleared.
// The others are idle: once they pass the cache's IdleLimit, the least
// recently used leave, their bytes counted by cacheCost(const T&) where T
// has one. A reference stays valid until its entry goes; an idle one only
// until the next getOrCreate or release.
template <typename T>
class CacheStorage {
public:
    explicit CacheStorage(IdleLimit idle_limit = {}) : idle_limit(idle_limit) {}

    // The stored T, built from findAsset(name) and `args` if absent. If
    // building throws, nothing is stored and the next call tries again.
    template <typename... Args>
    T& getOrCreate(const std::string& name, Args&&... args) {
        if (const auto found = storage.find(name); found != storage.end()) {
            found->second.last_use = ++uses;
            return found->second.value;
        }
        T created(findAsset(name), std::forward<Args>(args)...);
        const uint64_t cost = costOf(created);
        Entry& entry = storage.emplace(name, Entry{std::move(created), ++uses, cost}).first->second;
        if (!isHeld(name)) {
            idle_bytes += cost;
            ++idle_entries;
            trimIdle(&name);
        }
        return entry.value;
    }

    // Someone uses the entry of that name, there or still to be made: it
    // stays until the matching release.
    void hold(const std::string& name) {
        if (holders[name]++ != 0) return;
        if (const auto found = storage.find(name); found != storage.end()) {
            idle_bytes -= found->second.cost;
            --idle_entries;
        }
    }

    // The end of a hold; an entry nobody holds any more may leave.
    void release(const std::string& name) {
        const auto held = holders.find(name);
        if (held == holders.end() || --held->second != 0) return;
        holders.erase(held);
        if (const auto found = storage.find(name); found != storage.end()) {
            found->second.last_use = ++uses;
            idle_bytes += found->second.cost;
            ++idle_entries;
            trimIdle(nullptr);
        }
    }

    // Releases the entry of that name, if there is one; the next
    // getOrCreate builds it anew. Its holds stay.
    void erase(const std::string& name) {
        const auto found = storage.find(name);
        if (found == storage.end()) return;
        forget(found);
    }

    // Releases every entry. Textures must go before their renderer does.
    void clear() {
        storage.clear();
        idle_bytes = 0;
        idle_entries = 0;
    }

    size_t size() const { return storage.size(); }
    // What the entries nobody holds add up to.
    size_t idleEntries() const { return idle_entries; }
    uint64_t idleBytes() const { return idle_bytes; }

private:
    struct Entry {
        T value;
        uint64_t last_use;
        uint64_t cost;
    };
    using Storage = std::unordered_map<std::string, Entry>;

    static uint64_t costOf(const T& value) {
        if constexpr (requires { cacheCost(value); })
            return cacheCost(value);
        else
            return 0;
    }

    bool isHeld(const std::string& name) const { return holders.find(name) != holders.end(); }

    void forget(typename Storage::iterator entry) {
        if (!isHeld(entry->first)) {
            idle_bytes -= entry->second.cost;
            --idle_entries;
        }
        storage.erase(entry);
    }

    // The least recently used idle entries leave until the rest fit; `keep`
    // names one that stays whatever it costs.
    void trimIdle(const std::string* keep) {
        while (idle_entries > idle_limit.entries || idle_bytes > idle_limit.bytes) {
            auto oldest = storage.end();
            for (auto entry = storage.begin(); entry != storage.end(); ++entry) {
                if (isHeld(entry->first) || (keep != nullptr && entry->first == *keep)) continue;
                if (oldest == storage.end() || entry->second.last_use < oldest->second.last_use) oldest = entry;
            }
            if (oldest == storage.end()) return;
            forget(oldest);
        }
    }

    IdleLimit idle_limit;
    Storage storage;
    std::unordered_map<std::string, uint32_t> holders;
    uint64_t uses = 0;
    uint64_t idle_bytes = 0;
    size_t idle_entries = 0;
};

}  // namespace pelko::resources
