#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "common/UsefulException.h"
#include "game/GameObject.h"

namespace pelko::game {

// Every game object of a run, in a fixed number of slots taken once at
// construction. Slots never move, so a reference into the pool stays valid
// while its object is there. A bitmap marks the used slots: placement takes
// the lowest free slot and iteration visits used slots in ascending order,
// stepping over free ones 64 at a time. Two summaries of the bitmap, one bit
// per bitmap word, mark the words that hold a used slot and the words that
// hold a free one, so that searches step over 64 empty or full words (4096
// slots) at a time and a pass costs in proportion to the slots it visits.
class GameObjectPool {
public:
    // No slot: the result of a search that found nothing, and the end of
    // iteration.
    static constexpr uint32_t no_index = 0xFFFFFFFF;
    // What emplace throws on a full pool.
    static constexpr const char* full_message = "can't put new GameObject to GameObjectPool because it's full";

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GameObject;
        using difference_type = std::ptrdiff_t;
        using pointer = GameObject*;
        using reference = GameObject&;

        iterator() = default;
        iterator(GameObjectPool* pool, uint32_t index)
            : pool(pool),
              index(index),
              word(index < pool->capacity ? &pool->used_flags[index / 64] : nullptr),
              objects(pool->objects.get()) {}

        // Throws at the end, or at a slot at or above the capacity.
        GameObject& operator*() const;
        GameObject* operator->() const { return &**this; }
        iterator& operator++();
        iterator operator++(int);
        friend bool operator==(const iterator& a, const iterator& b) { return a.pool == b.pool && a.index == b.index; }

        uint32_t getIndex() const { return index; }

    private:
        GameObjectPool* pool = nullptr;
        uint32_t index = no_index;
        // A step starts from what it holds itself rather than from what it
        // would have to read again after every call in the loop's body: the
        // bitmap word of `index`, null exactly when `index` is no slot (at or
        // above the capacity, the end included), and the slots (the pool's
        // arrays never move).
        const uint64_t* word = nullptr;
        GameObject* objects = nullptr;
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
    // The bitmap of used slots, bit index % 64 of word index / 64; it never
    // moves.
    const uint64_t* getUsedFlags() const { return used_flags.get(); }

private:
    uint32_t wordCount() const { return capacity / 64; }
    uint32_t summaryWordCount() const { return (wordCount() + 63) / 64; }
    // The bit of slot (or bitmap word) `index` in its word (or summary word).
    static constexpr uint64_t bitOf(uint32_t index) { return uint64_t{1} << (index % 64); }
    // The slot of a word's lowest zero or set bit.
    static constexpr uint32_t slotOf(uint32_t word_index, int bit) {
        return word_index * 64 + static_cast<uint32_t>(bit);
    }

    // Both searches are one: the used one looks for set bits of the bitmap,
    // the free one for set bits of its complement.
    template <bool used>
    uint64_t wordOf(uint32_t word_index) const {
        return used ? used_flags[word_index] : ~used_flags[word_index];
    }
    template <bool used>
    uint32_t nearest(uint32_t start) const;
    template <bool used>
    uint32_t nearestFromWord(uint32_t word_index) const;

    std::unique_ptr<GameObject[]> objects;
    std::unique_ptr<uint64_t[]> used_flags;
    // Bit j % 64 of word j / 64 is 1 exactly when bitmap word j has a used
    // slot, or a free slot; no bit is set for a word past the bitmap's end.
    std::unique_ptr<uint64_t[]> words_with_used;
    std::unique_ptr<uint64_t[]> words_with_free;
    uint32_t capacity;
    uint32_t first_unused_index = 0;
};

// Inline, as are the steps below: the update pass takes one of each per game
// object.
inline GameObject& GameObjectPool::iterator::operator*() const {
    if (word == nullptr) [[unlikely]]
        PELKO_THROW(UsefulException_, "can't get value of end() iterator");
    return objects[index];
}

// getNearestUsedIndex(index + 1). The bitmap word is read afresh, so that a
// slot placed or erased by the loop's body is seen.
inline GameObjectPool::iterator& GameObjectPool::iterator::operator++() {
    // The end stays the end instead of wrapping round to slot 0, and a slot
    // past the last one steps to the end.
    if (word == nullptr) [[unlikely]] {
        index = no_index;
        return *this;
    }
    const uint64_t above = *word & (~uint64_t{1} << (index % 64));
    if (above != 0) {
        index = (index & ~63u) + static_cast<uint32_t>(std::countr_zero(above));
    } else {
        index = pool->nearestFromWord<true>(index / 64 + 1);
        word = index == no_index ? nullptr : &pool->used_flags[index / 64];
    }
    return *this;
}

inline uint32_t GameObjectPool::getNearestUsedIndex(uint32_t start) const { return nearest<true>(start); }

template <bool used>
inline uint32_t GameObjectPool::nearest(uint32_t start) const {
    if (start >= capacity) return no_index;
    const uint32_t word_index = start / 64;
    const uint64_t word = wordOf<used>(word_index) & ~(bitOf(start) - 1);
    if (word != 0) return slotOf(word_index, std::countr_zero(word));
    return nearestFromWord<used>(word_index + 1);
}

// The lowest wanted slot of bitmap word `word_index` or a later one, found
// through the summary.
template <bool used>
inline uint32_t GameObjectPool::nearestFromWord(uint32_t word_index) const {
    if (word_index >= wordCount()) return no_index;
    const uint64_t* const summary = used ? words_with_used.get() : words_with_free.get();
    uint32_t summary_index = word_index / 64;
    uint64_t words = summary[summary_index] & ~(bitOf(word_index) - 1);
    while (words == 0) {
        if (++summary_index == summaryWordCount()) return no_index;
        words = summary[summary_index];
    }
    const uint32_t found = slotOf(summary_index, std::countr_zero(words));
    return slotOf(found, std::countr_zero(wordOf<used>(found)));
}

}  // namespace pelko::game
