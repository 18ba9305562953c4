#pragma once

// The name-keyed cache of assets built from embedded resources and game
// files: each one is
// built once, on first use, and reused from then on.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

#include "resources/assets.h"
#include "resources/resources.h"

namespace pelko::resources {

// One T per resource name, built from the resource on first use. References
// stay valid until the entry goes with clear() or the cache itself.
template <typename T>
class CacheStorage {
public:
    // The stored T, built from findAsset(name) and `args` if absent. If
    // building throws, nothing is stored and the next call tries again.
    template <typename... Args>
    T& getOrCreate(const std::string& name, Args&&... args) {
        if (const auto found = storage.find(name); found != storage.end()) {
            return found->second;
        }
        T created(findAsset(name), std::forward<Args>(args)...);
        return storage.emplace(name, std::move(created)).first->second;
    }

    // Releases the entry of that name, if there is one; the next
    // getOrCreate builds it anew.
    void erase(const std::string& name) { storage.erase(name); }

    // Releases every entry. Textures must go before their renderer does.
    void clear() { storage.clear(); }

    size_t size() const { return storage.size(); }

private:
    std::unordered_map<std::string, T> storage;
};

}  // namespace pelko::resources
