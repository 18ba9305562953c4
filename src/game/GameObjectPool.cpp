/*
 * Places and erases game objects while keeping four records in step: the bitmap of used slots, its
 * two summaries and the lowest free index. Searches trust the summaries without checking them, so
 * a change to a used flag must update them too.
 */
#include "game/GameObjectPool.h"

#include <utility>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko::game {

namespace {

// A bitmap word whose 64 slots are all used.
constexpr uint64_t all_ones = ~uint64_t{0};

}  // namespace

GameObjectPool::iterator GameObjectPool::iterator::operator++(int) {
    iterator before = *this;
    ++*this;
    return before;
}

GameObjectPool::GameObjectPool(uint32_t capacity) : capacity(capacity) {
    // The word searches cover whole words only.
    if (capacity == 0 || capacity % 64 != 0)
        PELKO_THROW(UsefulException_,
                    _pelko_format("GameObjectPool capacity %u is not a positive multiple of 64", 1, capacity));
    objects = std::make_unique<GameObject[]>(capacity);
    used_flags = std::make_unique<uint64_t[]>(wordCount());
    words_with_used = std::make_unique<uint64_t[]>(summaryWordCount());
    words_with_free = std::make_unique<uint64_t[]>(summaryWordCount());
    // make_unique zeroes the arrays, so every slot starts free and only this summary needs
    // filling. With 128 slots there are two bitmap words, and words_with_free[0] becomes 3; bits
    // past the last word stay 0, so no search lands there.
    for (uint32_t word_index = 0; word_index < wordCount(); ++word_index)
        words_with_free[word_index / 64] |= bitOf(word_index);
}

uint32_t GameObjectPool::emplace(GameObject&& object) {
    if (first_unused_index == no_index)
        PELKO_THROW(UsefulException_, full_message);
    const uint32_t index = first_unused_index;
    objects[index] = std::move(object);
    const uint32_t word_index = index / 64;
    used_flags[word_index] |= bitOf(index);
    words_with_used[word_index / 64] |= bitOf(word_index);
    // The word leaves the free summary only when its last free slot goes. Slot 70, for instance,
    // is bit 6 of word 1, which stays listed while any of slots 64 to 127 is free.
    if (used_flags[word_index] == all_ones) words_with_free[word_index / 64] &= ~bitOf(word_index);
    // Every slot below `index` is used, so the search never has to look back.
    first_unused_index = getNearestUnusedIndex(index + 1);
    return index;
}

void GameObjectPool::erase(uint32_t index) {
    // isIndexUsed is false past the capacity too, so without this check a bad index would pass for
    // a free slot.
    if (index >= capacity)
        PELKO_THROW(UsefulException_, _pelko_format("can't erase slot %u of GameObjectPool with %u slots", 2,
                                                    index, capacity));
    if (!isIndexUsed(index)) return;
    // Assigning an empty object frees both handles and resets `id` to no_id.
    objects[index] = GameObject{};
    const uint32_t word_index = index / 64;
    used_flags[word_index] &= ~bitOf(index);
    words_with_free[word_index / 64] |= bitOf(word_index);
    if (used_flags[word_index] == 0) words_with_used[word_index / 64] &= ~bitOf(word_index);
    // With 10 the lowest free slot, erasing 3 makes it 3 and erasing 20 leaves it. On a full pool
    // no_index exceeds every slot, so the erased one is taken.
    if (index < first_unused_index) first_unused_index = index;
}

bool GameObjectPool::isIndexUsed(uint32_t index) const {
    return index < capacity && (used_flags[index / 64] & bitOf(index)) != 0;
}

uint32_t GameObjectPool::getNearestUnusedIndex(uint32_t start) const { return nearest<false>(start); }

}  // namespace pelko::game
