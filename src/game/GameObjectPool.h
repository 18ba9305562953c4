#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "game/GameObject.h"

namespace pelko::game {

// Every game object of a run, in a fixed number of slots taken once at
// construction. Slots never move, so a reference into the pool stays valid
// while its object is there. A bitmap marks the used slots: placement takes
// the lowest free slot and iteration visits used slots in ascending order,
// stepping over free ones 64 at a time.
class GameObjectPool {
public:
    // No slot: the result of a search that found nothing, and the end of
    // iteration.
    static constexpr uint32_t no_index = 0xFFFFFFFF;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GameObject;
        using difference_type = std::ptrdiff_t;
        using pointer = GameObject*;
        using reference = GameObject&;

        iterator() = default;
        iterator(GameObjectPool* pool, uint32_t index) : pool(pool), index(index) {}

        GameObject& operator*() const;
        GameObject* operator->() const { return &**this; }
        iterator& operator++();
        iterator operator++(int);
        friend bool operator==(const iterator&, const iterator&) = default;

        uint32_t getIndex() const { return index; }

    private:
        GameObjectPool* pool = nullptr;
        uint32_t index = no_index;
    };

    // `capacity` must be a positive multiple of 64.
    explicit GameObjectPool(uint32_t capacity);

    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    // Moves `object` into the lowest free slot and returns its index. On a
    // full pool it throws and `object` keeps its handle.
    uint32_t emplace(GameObject&& object);
    // Frees the slot's handle and marks it free. A slot that is free already
    // is left as it is.
    void erase(uint32_t index);
    // Unchecked: `index` must be below the capacity.
    GameObject& get(uint32_t index) { return objects[index]; }
    bool isIndexUsed(uint32_t index) const;

    // The lowest free or used slot at or above `start`, or no_index.
    uint32_t getNearestUnusedIndex(uint32_t start) const;
    uint32_t getNearestUsedIndex(uint32_t start) const;

    iterator begin() { return {this, getNearestUsedIndex(0)}; }
    iterator end() { return {this, no_index}; }

    uint32_t getCapacity() const { return capacity; }
    uint32_t getFirstUnusedIndex() const { return first_unused_index; }

private:
    uint32_t wordCount() const { return capacity / 64; }
    static constexpr uint64_t bitOf(uint32_t index) { return uint64_t{1} << (index % 64); }
    // The slot of a word's lowest zero or set bit.
    static constexpr uint32_t slotOf(uint32_t word_index, int bit) {
        return word_index * 64 + static_cast<uint32_t>(bit);
    }

    std::unique_ptr<GameObject[]> objects;
    std::unique_ptr<uint64_t[]> used_flags;
    uint32_t capacity;
    uint32_t first_unused_index = 0;
};

// Inline: the update pass steps through the pool once per game object.
inline GameObjectPool::iterator& GameObjectPool::iterator::operator++() {
    // The end stays the end instead of wrapping round to slot 0.
    if (index != no_index) index = pool->getNearestUsedIndex(index + 1);
    return *this;
}

inline uint32_t GameObjectPool::getNearestUsedIndex(uint32_t start) const {
    if (start >= capacity) return no_index;
    uint32_t word_index = start / 64;
    const uint64_t word = used_flags[word_index] & ~(bitOf(start) - 1);
    if (word != 0) return slotOf(word_index, std::countr_zero(word));
    for (++word_index; word_index < wordCount(); ++word_index)
        if (used_flags[word_index] != 0) return slotOf(word_index, std::countr_zero(used_flags[word_index]));
    return no_index;
}

}  // namespace pelko::game
