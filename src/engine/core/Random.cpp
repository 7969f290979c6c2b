#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace fp {

namespace {

// splitmix64: spreads any seed, 0 included, over a full generator state.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

Random& Random::Run() {
    static Random generator;
    return generator;
}

uint64_t Random::FreshSeed() {
    // The device alone may be a fixed sequence on some systems; the clock makes two runs differ anyway.
    std::random_device device;
    uint64_t mix = (uint64_t(device()) << 32) ^ device() ^
                   uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return SplitMix(mix);
}

void Random::Reseed(uint64_t seed) {
    _seed = seed;
    uint64_t x = seed;
    for (uint64_t& word : _state) word = SplitMix(x);
}

// xoshiro256**: fast, small, and the same numbers everywhere.
uint64_t Random::Next() {
    const uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

float Random::Value() { return static_cast<float>(Next() >> 40) * 0x1.0p-24f; }

std::size_t Random::Index(std::size_t count) {
    if (count == 0) return 0;
    // Rejecting the short top end keeps every index equally likely.
    const uint64_t bound = count;
    const uint64_t threshold = (0 - bound) % bound;
    for (;;)
        if (const uint64_t r = Next(); r >= threshold) return static_cast<std::size_t>(r % bound);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min)) + 1;
    return static_cast<int>(int64_t(min) + int64_t(Index(static_cast<std::size_t>(span))));
}

float Random::Range(float min, float max) {
    if (!(max > min) || !std::isfinite(max - min)) return min;
    const float v = min + (max - min) * Value();
    return v < max ? v : std::nextafter(max, min);
}

bool Random::Chance(float p) {
    if (!(p > 0)) return false;
    if (p >= 1) return true;
    return Value() < p;
}

uint64_t Random::Derive(uint64_t key) const {
    uint64_t k = key;
    uint64_t x = _seed ^ SplitMix(k);
    return SplitMix(x);
}

} // namespace fp
