/*
 * Drives a GameObjectPool through placements, erasures, searches and iteration, and checks that
 * they agree on which slots are used. Fixed layouts are built by poolWith and read back by
 * visitedSlots, while the random test keeps plain sets beside the pool and compares the two after
 * each change. Many expected numbers sit on the edges of the pool's bookkeeping: 64 slots to a
 * bitmap word, and 64 words, or 4096 slots, to a summary word. Refused calls are checked by the
 * message of their exception, and a refused erase also by the slots it leaves as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "common/UsefulException.h"
#include "game/GameObjectPool.h"

namespace pelko::test {
namespace {

using game::GameObject;
using game::GameObjectPool;

// What the searches return when no slot fits. The tests also pass it in as a start or an index,
// where it has to count as out of range.
constexpr uint32_t none = GameObjectPool::no_index;
// 1024 bitmap words of 64 slots, summarised by 16 summary words. The last slot is 65535 and the
// last word begins at 65472.
constexpr uint32_t engine_capacity = 65536;

// Checked at compile time: a forward iterator can be copied and walked again from the same place,
// which an input iterator does not promise.
static_assert(std::forward_iterator<GameObjectPool::iterator>);

// A pool whose used slots are exactly `used`: placements fill the slots up to
// the highest one, then the others are erased again.
std::unique_ptr<GameObjectPool> poolWith(const std::set<uint32_t>& used, uint32_t capacity = engine_capacity) {
    // On an empty pool, placement i lands in slot i, because emplace takes the lowest free slot.
    // For {0, 2} the slots 0, 1 and 2 are filled and then 1 is erased.
    auto pool = std::make_unique<GameObjectPool>(capacity);
    // An empty set has no last element, so rbegin() below may not be dereferenced for it.
    if (used.empty()) return pool;
    for (uint32_t i = 0; i <= *used.rbegin(); ++i) pool->emplace(GameObject{});
    // The erasures wait until all placements are done. A hole made earlier would be refilled by
    // the next emplace, and the higher slots would never be reached.
    for (uint32_t i = 0; i <= *used.rbegin(); ++i)
        if (!used.contains(i)) pool->erase(i);
    return pool;
}

// Works out each slot number from the object's distance to slot 0 in memory, not from the
// iterator's own index, so the two can be checked against each other. This needs the slots to lie
// in one array, and get(0) to work even when slot 0 is free.
std::vector<uint32_t> visitedSlots(GameObjectPool& pool) {
    std::vector<uint32_t> slots;
    for (GameObject& object : pool) slots.push_back(static_cast<uint32_t>(&object - &pool.get(0)));
    return slots;
}

// Both ends are included, so slotsFrom(0, 63) has 64 entries. A first above last gives an empty
// list.
std::vector<uint32_t> slotsFrom(uint32_t first, uint32_t last) {
    std::vector<uint32_t> slots;
    for (uint32_t i = first; i <= last; ++i) slots.push_back(i);
    return slots;
}

// The same inclusive slots as a set, so a whole pool is range(0, capacity - 1).
std::set<uint32_t> range(uint32_t first, uint32_t last) {
    const auto slots = slotsFrom(first, last);
    return {slots.begin(), slots.end()};
}

TEST(GameObjectPool, PlacesInTheLowestFreeSlot) {
    GameObjectPool pool(engine_capacity);
    EXPECT_EQ(pool.getCapacity(), engine_capacity);
    EXPECT_EQ(pool.getFirstUnusedIndex(), 0u);
    EXPECT_EQ(pool.emplace(GameObject{}), 0u);
    EXPECT_EQ(pool.emplace(GameObject{}), 1u);
    EXPECT_EQ(pool.emplace(GameObject{}), 2u);
    EXPECT_EQ(pool.getFirstUnusedIndex(), 3u);

    // A hole between two used slots is filled first. Slot 2 is still in use, so the placement
    // after that goes to 3.
    pool.erase(1);
    EXPECT_EQ(pool.getFirstUnusedIndex(), 1u);
    EXPECT_EQ(pool.emplace(GameObject{}), 1u);
    EXPECT_EQ(pool.emplace(GameObject{}), 3u);
}

TEST(GameObjectPool, SearchesAndIterationFollowTheUsedSlots) {
    enum class Search { used, unused };
    // A search includes its start: the expected slot is the first fitting one at or after it, or
    // none.
    struct Query {
        Search search;
        uint32_t start;
        uint32_t expected;
    };
    // The slots in `used` are what poolWith builds, and `visited` is what iteration has to yield,
    // in ascending order.
    struct Case {
        const char* what;
        std::set<uint32_t> used;
        std::vector<uint32_t> visited;
        std::vector<Query> queries;
    };
    // Starts and used slots sit on both sides of the edges: 63 and 64 for a bitmap word, 4095 and
    // 4096 for a summary word, 65472 for the start of the last word and 65535 for the last slot.
    const Case cases[] = {
        {"an empty pool", {}, {},
         {{Search::used, 0, none}, {Search::unused, 0, 0}, {Search::unused, 65535, 65535}}},
        {"slot 63 free and 64 used", {64}, {64},
         {{Search::used, 63, 64}, {Search::used, 0, 64}, {Search::unused, 63, 63}, {Search::unused, 64, 65}}},
        {"slots 0 to 63 used, 64 free", range(0, 63), slotsFrom(0, 63),
         {{Search::unused, 0, 64}, {Search::unused, 17, 64}, {Search::used, 63, 63}, {Search::used, 64, none}}},
        {"slots 0 and 2 used", {0, 2}, {0, 2},
         {{Search::used, 1, 2}, {Search::unused, 0, 1}, {Search::unused, 2, 3}}},
        {"slot 0 free, 5 used", {5}, {5}, {{Search::used, 0, 5}, {Search::used, 6, none}}},
        {"a used slot in a later word", {3, 700}, {3, 700}, {{Search::used, 4, 700}, {Search::used, 701, none}}},
        {"the last slot", {65535}, {65535},
         {{Search::used, 0, 65535}, {Search::used, 65535, 65535}, {Search::unused, 65535, none}}},
        // The summaries mark 64 words each: searches cross their edges.
        {"the first word only", {0, 63}, {0, 63},
         {{Search::used, 1, 63}, {Search::used, 64, none}, {Search::unused, 0, 1}, {Search::unused, 63, 64}}},
        {"the first slot of the last word", {65472}, {65472},
         {{Search::used, 0, 65472}, {Search::used, 65473, none}, {Search::unused, 65471, 65471}}},
        {"both sides of a summary word's edge", {4095, 4096}, {4095, 4096},
         {{Search::used, 0, 4095}, {Search::used, 4096, 4096}, {Search::used, 4097, none},
          {Search::unused, 4095, 4097}}},
        {"a start equal to the capacity", {0, 1, 65535}, {0, 1, 65535},
         {{Search::used, engine_capacity, none}, {Search::unused, engine_capacity, none},
          {Search::used, none, none}, {Search::unused, none, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pool = poolWith(c.used);
        EXPECT_EQ(visitedSlots(*pool), c.visited);
        // The two may be equal only for an empty pool, as begin() has to move on to the first used
        // slot.
        EXPECT_EQ(pool->begin() == pool->end(), c.visited.empty());
        if (!c.visited.empty()) {
            EXPECT_EQ(pool->begin().getIndex(), c.visited.front());
        }
        for (const Query& query : c.queries) {
            SCOPED_TRACE(::testing::Message() << (query.search == Search::used ? "used" : "unused") << " from "
                                              << query.start);
            const uint32_t found = query.search == Search::used ? pool->getNearestUsedIndex(query.start)
                                                                : pool->getNearestUnusedIndex(query.start);
            EXPECT_EQ(found, query.expected);
        }
        // Asks about single slots as well, used and free ones, so that the bitmap is checked
        // without going through a search.
        for (uint32_t slot : {0u, 1u, 2u, 5u, 63u, 64u, 700u, 65535u}) {
            EXPECT_EQ(pool->isIndexUsed(slot), c.used.contains(slot)) << "slot " << slot;
        }
    }
}

// The steps build on one another: the pool is filled in two stages, opened at its last slot,
// emptied from the front and filled again. An expected number holds only for the state the steps
// before it left.
TEST(GameObjectPool, FilledAndEmptiedWordsAreSkippedByBothSearches) {
    GameObjectPool pool(engine_capacity);
    // A full first summary word: its 64 bitmap words hold no free slot.
    for (uint32_t i = 0; i < 4096; ++i) pool.emplace(GameObject{});
    // Slots 0 to 4095 are used, so the search has to pass a whole summary word and lands on the
    // first slot of the next one.
    EXPECT_EQ(pool.getNearestUnusedIndex(0), 4096u);
    EXPECT_EQ(pool.getNearestUsedIndex(4095), 4095u);
    EXPECT_EQ(pool.getNearestUsedIndex(4096), none);

    // Every word full, the last one last.
    for (uint32_t i = 4096; i < engine_capacity; ++i) pool.emplace(GameObject{});
    EXPECT_EQ(pool.getNearestUnusedIndex(0), none);
    EXPECT_EQ(pool.getFirstUnusedIndex(), none);
    EXPECT_EQ(pool.getNearestUsedIndex(65535), 65535u);

    // The last word gets a free slot again.
    pool.erase(65535);
    // The only free slot is in the last word, behind 1023 full ones.
    EXPECT_EQ(pool.getNearestUnusedIndex(0), 65535u);
    EXPECT_EQ(pool.getNearestUsedIndex(65535), none);

    // The first word empties: the used search starts behind it, the free
    // one in it.
    for (uint32_t i = 0; i < 64; ++i) pool.erase(i);
    // Only slots 0 to 63 were erased, so 64, the first slot of the second word, is now the lowest
    // used one.
    EXPECT_EQ(pool.getNearestUsedIndex(0), 64u);
    EXPECT_EQ(pool.getNearestUnusedIndex(0), 0u);
    EXPECT_EQ(pool.begin().getIndex(), 64u);

    // A whole summary word's worth of words empties.
    for (uint32_t i = 64; i < 8192; ++i) pool.erase(i);
    // Together with the word erased before, slots 0 to 8191 are free: 128 bitmap words, or two
    // whole summary words.
    EXPECT_EQ(pool.getNearestUsedIndex(0), 8192u);
    // Slots 8192 to 65534 are left, as 65535 was erased earlier: 57343 of them.
    EXPECT_EQ(std::distance(pool.begin(), pool.end()), 65535 - 8192);

    // And fills again from its lowest slot.
    for (uint32_t i = 0; i < 8192; ++i) ASSERT_EQ(pool.emplace(GameObject{}), i);
    EXPECT_EQ(pool.getNearestUnusedIndex(0), 65535u);
    EXPECT_EQ(pool.emplace(GameObject{}), 65535u);
    EXPECT_EQ(pool.getNearestUnusedIndex(0), none);
    EXPECT_EQ(std::distance(pool.begin(), pool.end()), 65536);
}

// Random placements and erasures against a plain set of used slots. The
// capacities are one word, and 129 words: two full summary words and one
// that summarises a single word.
TEST(GameObjectPool, SearchesAgreeWithAPlainSetAfterEveryChange) {
    // 129 words are 8256 slots, so the last summary word has one word to mark and 63 places with
    // nothing behind them.
    for (const uint32_t capacity : {64u, 129u * 64u}) {
        SCOPED_TRACE(::testing::Message() << "capacity " << capacity);
        GameObjectPool pool(capacity);
        std::set<uint32_t> used;
        // Kept as the exact complement of `used`, so that both searches can be looked up in a
        // sorted set.
        std::set<uint32_t> free = range(0, capacity - 1);
        // The used slots once more, in no particular order: a random one can be picked by its
        // position here, which a set does not offer.
        std::vector<uint32_t> used_list;
        // Seeded with the capacity, so each run repeats the same sequence and a failure can be
        // reproduced.
        std::mt19937 random(capacity);
        // A random number from 0 to below - 1. With 0 the subtraction would wrap round, so `below`
        // has to be positive.
        auto slot = [&](uint32_t below) { return std::uniform_int_distribution<uint32_t>(0, below - 1)(random); };
        // The model answer: lower_bound finds the first entry at or after the start, which is what
        // the pool's searches promise.
        const auto expectedFrom = [&](uint32_t start, bool want_used) {
            const std::set<uint32_t>& wanted = want_used ? used : free;
            const auto found = wanted.lower_bound(start);
            return found == wanted.end() ? none : *found;
        };

        // Waves that fill the pool up to full and empty it again, so that
        // every word fills and empties many times.
        for (int wave = 0; wave < 6; ++wave) {
            const bool filling = wave % 2 == 0;
            // A filling wave gains about three slots in four steps, 7/8 placed less 1/8 erased.
            // Twice the capacity in steps is therefore enough to reach a full pool.
            for (uint32_t step = 0; step < 2 * capacity; ++step) {
                const bool full = used.size() == capacity;
                // A full pool has to erase and an empty one has to place. In between, filling
                // waves place seven times in eight and emptying waves once in eight.
                const bool place = !full && (used.empty() || (filling ? slot(8) != 0 : slot(8) == 0));
                if (place) {
                    const uint32_t placed = pool.emplace(GameObject{});
                    // Compared before the sets are updated, while `free` still shows the state the
                    // placement started from.
                    ASSERT_EQ(placed, expectedFrom(0, false));
                    used.insert(placed);
                    free.erase(placed);
                    used_list.push_back(placed);
                } else {
                    // The list is never empty here, since an empty pool takes the other branch, so
                    // slot() gets a positive bound.
                    const uint32_t at = slot(static_cast<uint32_t>(used_list.size()));
                    pool.erase(used_list[at]);
                    used.erase(used_list[at]);
                    free.insert(used_list[at]);
                    // The last entry takes the erased one's place, so nothing has to shift. The
                    // slot number must have been used by then, as this overwrites it.
                    used_list[at] = used_list.back();
                    used_list.pop_back();
                }
                // Searches from the beginning, from any slot, and from the first slot of a word:
                // clearing the low six bits turns 130 into 128.
                for (const uint32_t start : {0u, slot(capacity), slot(capacity) & ~63u}) {
                    ASSERT_EQ(pool.getNearestUsedIndex(start), expectedFrom(start, true)) << "used from " << start;
                    ASSERT_EQ(pool.getNearestUnusedIndex(start), expectedFrom(start, false))
                        << "free from " << start;
                }
                ASSERT_EQ(pool.getFirstUnusedIndex(), expectedFrom(0, false));
            }
            // The set is sorted, so its own order is the one in which iteration has to visit the
            // slots.
            EXPECT_EQ(visitedSlots(pool), std::vector<uint32_t>(used.begin(), used.end()));
        }
    }
}

TEST(GameObjectPool, EraseKeepsTheLowestFreeSlotInvariant) {
    auto pool = poolWith(range(0, 9));
    pool->erase(7);
    EXPECT_EQ(pool->getFirstUnusedIndex(), 7u);
    // A slot below the lowest free one takes over as the lowest. Erasing 7 first and 3 afterwards
    // tests that downward move.
    pool->erase(3);
    EXPECT_EQ(pool->getFirstUnusedIndex(), 3u);
    // A higher slot leaves the lowest free one where it is.
    pool->erase(8);
    EXPECT_EQ(pool->getFirstUnusedIndex(), 3u);
    EXPECT_EQ(visitedSlots(*pool), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6, 9}));
    // The holes are refilled from below, 3, 7 and 8. Slot 9 was never erased, so the next one is
    // 10.
    EXPECT_EQ(pool->emplace(GameObject{}), 3u);
    EXPECT_EQ(pool->emplace(GameObject{}), 7u);
    EXPECT_EQ(pool->emplace(GameObject{}), 8u);
    EXPECT_EQ(pool->emplace(GameObject{}), 10u);
}

TEST(GameObjectPool, EraseOfAFreeSlotChangesNothingAndOutOfRangeIsRefused) {
    auto pool = poolWith({0, 2});
    pool->erase(1);
    // Slot 40 lies above everything placed but within the capacity, so it counts as free and not
    // as out of range.
    pool->erase(40);
    EXPECT_EQ(pool->getFirstUnusedIndex(), 1u);
    EXPECT_EQ(visitedSlots(*pool), (std::vector<uint32_t>{0, 2}));

    // The capacity itself is the first index out of range, one past slot 65535.
    for (const uint32_t index : {engine_capacity, none}) {
        try {
            pool->erase(index);
            // Reached only if erase returned normally. ADD_FAILURE doesn't leave the test, so the
            // other index is still tried.
            ADD_FAILURE() << "erased slot " << index;
        } catch (const UsefulException_& failure) {
            EXPECT_EQ(failure.message, "can't erase slot " + std::to_string(index) + " of GameObjectPool with 65536 slots");
            EXPECT_EQ(failure.function, "erase");
        }
    }
    // A refused erase has to leave both the lowest free slot and the used slots as they were.
    EXPECT_EQ(pool->getFirstUnusedIndex(), 1u);
    EXPECT_EQ(visitedSlots(*pool), (std::vector<uint32_t>{0, 2}));
}

TEST(GameObjectPool, TheEndIteratorHasNoValueAndStaysTheEnd) {
    auto pool = poolWith({4});
    auto end = pool->end();
    // One is the pool's own end, the other is made by hand at index 65536, one past the last slot.
    // Dereferencing either has to throw.
    for (GameObjectPool::iterator at : {end, GameObjectPool::iterator(pool.get(), engine_capacity)}) {
        try {
            *at;
            ADD_FAILURE() << "dereferenced slot " << at.getIndex();
        } catch (const UsefulException_& failure) {
            EXPECT_EQ(failure.message, "can't get value of end() iterator");
            EXPECT_EQ(failure.file, "src/game/GameObjectPool.h");
            EXPECT_EQ(failure.function, "operator*");
        }
    }
    // Stepping past the end stays there, and an iterator that starts at the capacity arrives there
    // too.
    ++end;
    EXPECT_EQ(end, pool->end());
    GameObjectPool::iterator past_the_last(pool.get(), engine_capacity);
    EXPECT_EQ(++past_the_last, pool->end());

    auto at = pool->begin();
    // The postfix form returns the old position, slot 4, while the iterator itself moves on. With
    // no other slot used, it is then at the end.
    EXPECT_EQ((at++).getIndex(), 4u);
    EXPECT_EQ(at, pool->end());
    EXPECT_EQ(std::distance(pool->begin(), pool->end()), 1);
}

TEST(GameObjectPool, CapacityIsAPositiveMultipleOf64) {
    // Zero is a multiple of 64 but not positive, and 65537 is one slot more than a valid capacity.
    for (const uint32_t capacity : {0u, 1u, 100u, 65537u}) {
        try {
            GameObjectPool pool(capacity);
            ADD_FAILURE() << "made a pool of " << capacity;
        } catch (const UsefulException_& failure) {
            EXPECT_EQ(failure.message,
                      "GameObjectPool capacity " + std::to_string(capacity) + " is not a positive multiple of 64");
        }
    }
    // The smallest pool there can be, a single full word: the free search has nowhere further to
    // look, and emplace has to throw.
    auto small = poolWith(range(0, 63), 64);
    EXPECT_EQ(small->getFirstUnusedIndex(), none);
    EXPECT_EQ(small->getNearestUsedIndex(63), 63u);
    EXPECT_THROW(small->emplace(GameObject{}), UsefulException_);
}

}  // namespace
}  // namespace pelko::test
