#pragma once
// Reading saved keys: the stored value when the key is present, else the default; and counting
// up a saved counter.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/store.hpp"

namespace th::saved {

inline int32_t getInt(const Store& s, std::string_view key, int32_t def) { return s.has(key) ? s.getInt(key) : def; }
// A NaN or infinite value is read as absent: one would make every price affordable (NaN compares
// false, infinity covers anything) and show as "NaN" or "Infinity" from then on.
inline float getFloat(const Store& s, std::string_view key, float def) {
    if (!s.has(key)) return def;
    float v = s.getFloat(key);
    return std::isfinite(v) ? v : def;
}
// For values that index arrays: one outside [lo, hi] is read as absent, so a damaged or edited
// save cannot index out of bounds.
inline int32_t getIntIn(const Store& s, std::string_view key, int32_t def, int32_t lo, int32_t hi) {
    if (!s.has(key)) return def;
    int32_t v = s.getInt(key);
    return v < lo || v > hi ? def : v;
}

// One more, held at the int's maximum: a saved counter at its limit (an edited save, or years of
// play) must not overflow into undefined behaviour.
inline void increment(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

}  // namespace th::saved
