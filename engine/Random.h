#pragma once
// One seedable source of uniform random numbers for the whole engine.
// A match that must be reproducible takes a Random of its own; scenes use the shared one.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    /// Uniform integer in [lo, hi], both included; lo when hi < lo.
    int randomInt(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen_);
    }
    /// Uniform float in [lo, hi).
    float randomFloat(float lo, float hi) {
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }
    std::mt19937_64& engine() { return gen_; }

private:
    std::mt19937_64 gen_;
};

/// The process-wide source (seeded from --seed, or from the clock at start-up).
Random& sharedRandom();
inline int randomInt(int lo, int hi) { return sharedRandom().randomInt(lo, hi); }
inline float randomFloat(float lo, float hi) { return sharedRandom().randomFloat(lo, hi); }

}  // namespace eng
