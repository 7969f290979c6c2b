#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fp;

namespace {

std::vector<uint64_t> Draws(Random& r, int n) {
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}

EngineOptions Seeded(uint64_t seed) {
    EngineOptions o;
    o.seed = seed;
    return o;
}

} // namespace

TEST(Random, ASeedFixesTheSequenceOnEveryBuild) {
    Random a(42), b(42), c(43);
    const auto first = Draws(a, 64);
    EXPECT_EQ(first, Draws(b, 64));
    EXPECT_NE(first, Draws(c, 64));
    a.Reseed(42);
    EXPECT_EQ(first, Draws(a, 64));
    EXPECT_EQ(a.Seed(), 42u);
    // Our own arithmetic, not a library's distribution, so a seed from a player's log replays
    // on any compiler: the first numbers of seeds 42 and 0 are fixed.
    EXPECT_EQ(first[0], 0x15780b2e0c2ec716ull);
    EXPECT_EQ(first[1], 0x6104d9866d113a7eull);
    Random zero(0);
    EXPECT_EQ(Draws(zero, 2), (std::vector<uint64_t>{0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull}));
}

TEST(Random, RangesChancesAndPicksStayInsideTheirBounds) {
    Random r(7);
    std::vector<int> dice(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const int v = r.Range(1, 6);
        ASSERT_TRUE(v >= 1 && v <= 6) << v;
        ++dice[v - 1];
        const float f = r.Range(-2.0f, 0.5f);
        ASSERT_TRUE(f >= -2.0f && f < 0.5f) << f;
        const float u = r.Value();
        ASSERT_TRUE(u >= 0.0f && u < 1.0f) << u;
    }
    for (int n : dice) EXPECT_NEAR(n, 1000, 150); // both ends included, none favoured

    // Empty and reversed ranges give their lower end; the full int range does not overflow.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(9, 3), 9);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.Range(3.0f, -1.0f), 3.0f);
    r.Range(INT32_MIN, INT32_MAX);
    EXPECT_EQ(r.Index(0), 0u);

    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        EXPECT_FALSE(r.Chance(0.0f));
        EXPECT_FALSE(r.Chance(-1.0f));
        EXPECT_TRUE(r.Chance(1.0f));
        hits += r.Chance(0.25f);
    }
    EXPECT_NEAR(hits, 1000, 120);

    EXPECT_EQ(r.Pick(std::vector<std::string>{}), "");
    EXPECT_EQ(r.Pick(std::vector<int>{7}), 7);
}

TEST(Random, ADerivedStreamDependsOnSeedAndKeyAndDrawsNothing) {
    Random a(42), b(42);
    const uint64_t derived = a.Derive(1001);
    EXPECT_EQ(derived, Random(42).Derive(1001));
    EXPECT_NE(derived, a.Derive(1002));
    EXPECT_NE(derived, Random(43).Derive(1001));
    EXPECT_EQ(a.Next(), b.Next()); // deriving left the sequence where it was
}

TEST(Random, EachEngineRestartsTheRunsSequenceFromItsSeed) {
    std::vector<uint64_t> first, again, other;
    {
        Engine engine{Seeded(99)};
        first = Draws(Random::Run(), 8);
    }
    {
        Engine engine{Seeded(99)};
        again = Draws(Random::Run(), 8);
    }
    {
        Engine engine{Seeded(100)};
        other = Draws(Random::Run(), 8);
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    Engine unseeded; // tests and benchmarks repeat themselves without asking
    EXPECT_EQ(Random::Run().Seed(), Random::DefaultSeed);
}
