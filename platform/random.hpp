#pragma once
// Seedable uniform random numbers, the only source of chance in the game.
#include <cstdint>
#include <random>

namespace th {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    // Integer in [a, b); returns a when b <= a.
    int32_t range(int32_t a, int32_t b);
    // Float in [a, b], both ends included; returns a when b <= a.
    float range(float a, float b);

private:
    std::mt19937_64 engine_;
};

}  // namespace th
