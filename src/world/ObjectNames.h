#pragma once

// The game objects' names, one per slot, "" for none. They stay with the
// slot's native half, so the inspector lists them without asking the
// game's code.

#include <cstdint>
#include <string>
#include <vector>

namespace pelko::world {

class ObjectNames {
public:
    explicit ObjectNames(uint32_t capacity) : names(capacity) {}

    const std::string& of(uint32_t slot) const { return names[slot]; }
    void set(uint32_t slot, std::string name) { names[slot] = std::move(name); }
    // The slot's game object left the game.
    void remove(uint32_t slot) { std::string().swap(names[slot]); }

private:
    std::vector<std::string> names;
};

}  // namespace pelko::world
