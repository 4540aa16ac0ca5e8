#pragma once
// Reading saved keys: the stored value when the key is present, else the default.
#include <cstdint>
#include <string>

#include "platform/store.hpp"

namespace th::saved {

inline int32_t getInt(const Store& s, const char* key, int32_t def) { return s.has(key) ? s.getInt(key) : def; }
inline float getFloat(const Store& s, const char* key, float def) { return s.has(key) ? s.getFloat(key) : def; }
// For values that index arrays: one outside [lo, hi] is read as absent, so a damaged or edited
// save cannot index out of bounds.
inline int32_t getIntIn(const Store& s, const std::string& key, int32_t def, int32_t lo, int32_t hi) {
    if (!s.has(key)) return def;
    int32_t v = s.getInt(key);
    return v < lo || v > hi ? def : v;
}

}  // namespace th::saved
