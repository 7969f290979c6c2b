// Frostpath engine: the random numbers of a run. Game code draws from Random::Run(), which every
// Engine reseeds when it starts (EngineOptions::seed), so a run's choices follow from its seed
// alone and a player's report names everything needed to replay it.
//
//   Random::Run().Range(2, 5)            // 2, 3, 4 or 5
//   Random::Run().Range(0.0f, 1.5f)      // in [0, 1.5)
//   Random::Run().Chance(0.25f)          // true one time in four
//   Random::Run().Pick(lootTable)        // an element, or the element's default for none
//
// The sequence is our own arithmetic (no standard-library distribution), so a seed gives the same
// run on every compiler. Not for secrets: the record encoding takes its salts and IVs from OpenSSL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace fp {

class Random {
public:
    // Engines that are not told otherwise (tests, benchmarks) all start from this one.
    static constexpr uint64_t DefaultSeed = 1;

    explicit Random(uint64_t seed = DefaultSeed) { Reseed(seed); }
    void Reseed(uint64_t seed);
    uint64_t Seed() const { return _seed; }

    // The generator of the running game, shared by everything that draws.
    static Random& Run();
    // A seed nobody chose, from the device, for a run without --seed.
    static uint64_t FreshSeed();

    // 64 uniformly distributed bits.
    uint64_t Next();
    // Uniform in [0, 1).
    float Value();
    // Uniform over min..max, both ends included; min when max is below it.
    int Range(int min, int max);
    // Uniform in [min, max); min when the range is empty.
    float Range(float min, float max);
    // True with probability p: never at 0 or below, always at 1 or above.
    bool Chance(float p);
    // Uniform in [0, count); 0 when count is 0.
    std::size_t Index(std::size_t count);

    template <class C>
    typename C::value_type Pick(const C& collection) {
        if (collection.empty()) return typename C::value_type{};
        auto it = collection.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(Index(collection.size())));
        return *it;
    }

    // A seed for a stream of its own (one per particle emitter, say), made from this generator's
    // seed and the key without drawing: a stream that runs only when the game is drawn never
    // shifts the numbers the simulation sees.
    uint64_t Derive(uint64_t key) const;

private:
    uint64_t _seed = DefaultSeed;
    uint64_t _state[4] = {};
};

} // namespace fp
