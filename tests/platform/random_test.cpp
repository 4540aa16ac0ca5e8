/*
 * Checks the seeded generator's ranges and repeatability: integer ranges leave out the upper
 * bound, float ranges include it, and equal seeds give equal sequences.
 */
#include "platform/random.hpp"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace th {
namespace {

TEST(Random, IntegersCoverTheHalfOpenRange) {
    Random r(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.range(-2, 3);
        ASSERT_TRUE(v >= -2 && v < 3) << v;
        seen.insert(v);
    }
    // The five values are -2 to 2; the fixed seed makes this coverage check repeatable.
    EXPECT_EQ(seen.size(), 5u);
    for (int i = 0; i < 1000; ++i) {
        // This span is wider than int32_t can hold, so computing it in that type would overflow.
        int32_t v = r.range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, -9), 4);
}

TEST(Random, FloatsReachBothEnds) {
    Random r(7);
    for (int i = 0; i < 1000; ++i) {
        float v = r.range(-1.5f, 2.5f);
        ASSERT_TRUE(v >= -1.5f && v <= 2.5f) << v;
    }
    // Between two adjacent floats only the ends exist, and both must come up.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(r.range(lo, hi));
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.range(2.0f, 1.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(1);
    b.seed(42);
    for (int i = 0; i < 100; ++i) {
        // Alternating integer and float draws also shows that both kinds advance the two
        // generators in step.
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
        ASSERT_EQ(a.range(0.0f, 1.0f), b.range(0.0f, 1.0f));
    }
}

}  // namespace
}  // namespace th
