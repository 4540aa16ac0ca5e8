#include "platform/random.hpp"

// The engine is fully specified by the standard but the std distributions are not, so the
// mapping to ranges is done here: the same seed gives the same numbers on every build.
namespace th {

int32_t Random::range(int32_t a, int32_t b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(int64_t{b} - int64_t{a});
    // Rejecting the top partial block keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x = engine_();
    while (x >= limit) x = engine_();
    return static_cast<int32_t>(int64_t{a} + static_cast<int64_t>(x % span));
}

float Random::range(float a, float b) {
    if (!(b > a)) return a;
    // 53 random bits over [0, 1] with both ends reachable.
    const double u = static_cast<double>(engine_() >> 11) / 9007199254740991.0;
    const double lo = a, hi = b;
    float v = static_cast<float>(lo + (hi - lo) * u);
    if (v < a) v = a;
    if (v > b) v = b;
    return v;
}

}  // namespace th
