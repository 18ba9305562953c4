// Rng: the sequence of a seed is PCG32's, as its reference computes it, on
// every run; and its draws keep to their ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdint>
#include <sstream>
#include <string>

#include "GameplayEnvironment.h"

namespace pelko::test {
namespace {

// PCG32 as its reference implementation (pcg_basic.c) has it: XSH RR on 64
// bits of state, seeded by pcg32_srandom_r(initstate, initseq).
struct ReferencePcg32 {
    uint64_t state = 0;
    uint64_t inc = 0;

    ReferencePcg32(uint64_t initstate, uint64_t initseq) {
        // The low bit is forced to 1 because the increment must be odd for the state to run
        // through all 2^64 values; initseq 54 gives 109.
        inc = (initseq << 1u) | 1u;
        // From state 0 this step just leaves inc in state. The seed is added to that and stirred
        // in by the second step; both outputs are dropped.
        next();
        state += initstate;
        next();
    }

    uint32_t next() {
        // The output comes from the state before the step, so the multiplication below doesn't
        // affect the number returned now.
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        // A rotation to the right by the state's top five bits, 0 to 31. The mask keeps the left
        // shift below 32: for rot 0 both halves are shifted by 0, where a shift by 32 would be
        // undefined.
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }

    uint32_t bounded(uint32_t bound) {
        // In unsigned arithmetic this is 2^32 mod bound, the count of low values to reject so that
        // each remainder is equally likely. For bound 6 it is 4: draws 0 to 3 are repeated, and
        // the 4294967292 values left divide evenly by 6. The bound must not be 0.
        const uint32_t threshold = -bound % bound;
        while (true) {
            const uint32_t r = next();
            if (r >= threshold) return r % bound;
        }
    }
};

std::string draws(int seed, const char* what, int count) {
    return toUtf8(probe<MonoString*(int, MonoString*, int)>("Probe", "Random")(nullptr, seed, managed(what), count));
}

// Reads numbers parted by white space and stops at the first text that isn't one, so callers that
// need a certain count check the size.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> parsed;
    std::istringstream in(text);
    for (double value; in >> value;) parsed.push_back(value);
    return parsed;
}

TEST(Rng, TheFirstNumbersOfSeed42AreTheReferenceGeneratorsOwn) {
    // The reference's own demo prints these for pcg32_srandom_r(42, 54).
    ReferencePcg32 reference(42, 54);
    const uint32_t demo[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const uint32_t expected : demo) EXPECT_EQ(reference.next(), expected);

    // Rng.Value is the top 24 bits of each.
    ReferencePcg32 again(42, 54);
    const std::vector<double> got = numbers(draws(42, "Value", 6));
    ASSERT_EQ(got.size(), 6u);
    for (const double value : got)
        EXPECT_FLOAT_EQ(static_cast<float>(value), static_cast<float>(again.next() >> 8u) / 16777216.0f);
    // Checked against a number written out, apart from the struct above: 0xa15c02 is 10574850, and
    // divided by 2^24 gives about 0.6303.
    EXPECT_FLOAT_EQ(static_cast<float>(got[0]), 10574850.0f / 16777216.0f) << "0xa15c02b7's top 24 bits";
}

TEST(Rng, IntegerRangesAreTheReferencesBoundedDrawsShiftedToTheirMinimum) {
    struct Case {
        const char* what;
        int64_t min;
        uint32_t bound;
    };
    // The maximum is exclusive. "Wide" has 2^32 - 1 possible values, from INT32_MIN to INT32_MAX -
    // 1; min is 64 bits wide so that adding the draw can't overflow.
    const Case cases[] = {{"Die", 1, 6}, {"Wide", INT32_MIN, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferencePcg32 reference(7, 54);
        std::ostringstream expected;
        for (int i = 0; i < 50; ++i) expected << (i ? " " : "") << c.min + reference.bounded(c.bound);
        EXPECT_EQ(draws(7, c.what, 50), expected.str());
    }
}

TEST(Rng, TheSameSeedGivesTheSameSequenceAndANegativeSeedIsSignExtended) {
    EXPECT_EQ(draws(1234, "Die", 40), draws(1234, "Die", 40));
    EXPECT_NE(draws(1234, "Die", 40), draws(1235, "Die", 40));
    // Sign extension makes -5 the state 0xFFFFFFFFFFFFFFFB; widening it as unsigned would give
    // 0x00000000FFFFFFFB and another sequence.
    ReferencePcg32 reference(static_cast<uint64_t>(int64_t{-5}), 54);
    std::ostringstream expected;
    for (int i = 0; i < 20; ++i) expected << (i ? " " : "") << 1 + reference.bounded(6);
    EXPECT_EQ(draws(-5, "Die", 20), expected.str());
    // Relies on the draws just above having been the last to set the seed.
    EXPECT_EQ(probe<int()>("Probe", "SeedNow")(nullptr), -5) << "Seed reads back what was set";
}

TEST(Rng, DrawsKeepToTheirRanges) {
    for (const double value : numbers(draws(99, "Value", 2000))) {
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
    }
    for (const double value : numbers(draws(99, "Float", 2000))) {
        EXPECT_GE(value, -2.0);
        EXPECT_LE(value, 3.0);
    }
    for (const double squared : numbers(draws(99, "Inside", 2000))) EXPECT_LT(squared, 1.0);
    for (const double length : numbers(draws(99, "On", 200))) EXPECT_DOUBLE_EQ(length, 1.0);

    // A quarter, within what 4000 draws allow.
    const std::string chances = draws(99, "Chance", 4000);
    const auto ones = std::count(chances.begin(), chances.end(), '1');
    // 1000 are expected with a standard deviation of about 27, so the limits lie more than four
    // deviations away. The seed is fixed, so the count doesn't vary between runs.
    EXPECT_GT(ones, 880);
    EXPECT_LT(ones, 1120);

    // Every face of the die comes up, about as often as the others.
    std::map<int, int> faces;
    for (const double face : numbers(draws(3, "Die", 6000))) faces[static_cast<int>(face)]++;
    ASSERT_EQ(faces.size(), 6u);
    for (const auto& [face, count] : faces) {
        EXPECT_GE(face, 1);
        EXPECT_LE(face, 6);
        EXPECT_GT(count, 850) << face;
        EXPECT_LT(count, 1150) << face;
    }
}

TEST(Rng, AnEmptyRangeIsRefused) {
    const auto outcome = [](int min, int max) {
        return toUtf8(probe<MonoString*(int, int)>("Probe", "RangeOutcome")(nullptr, min, max));
    };
    // rfind from position 0 matches only at the start, so whatever follows the message in the
    // outcome is left open.
    EXPECT_EQ(outcome(3, 3).rfind("System.ArgumentOutOfRangeException: the range from 3 up to 3 is empty", 0), 0u)
        << outcome(3, 3);
    EXPECT_EQ(outcome(5, 2).rfind("System.ArgumentOutOfRangeException", 0), 0u);
    EXPECT_EQ(outcome(INT32_MIN, INT32_MAX), "ok");
    // The smallest range that isn't empty: with 0 excluded, -1 is the only value.
    EXPECT_EQ(outcome(-1, 0), "ok");
}

}  // namespace
}  // namespace pelko::test
