// Reading saved values: the stored value when it is of the key's type and in its range.
#include "core/saved.hpp"

#include <variant>

namespace th::saved {

namespace {

// Null both for an absent key and for a value of another type; otherwise it points into the
// store's own map, so read it before changing that entry.
template <class T>
const T* stored(const Store& s, std::string_view key) {
    const auto it = s.values().find(key);
    return it == s.values().end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int32_t getInt(const Store& s, std::string_view key, int32_t def) {
    const int32_t* v = stored<int32_t>(s, key);
    // A DayReward of 7 lies outside 0 to 6 and yields def, which is itself not checked.
    return v && inRange(key, *v) ? *v : def;
}

float getFloat(const Store& s, std::string_view key, float def) {
    const float* v = stored<float>(s, key);
    // Finiteness is tested separately because inRange accepts any value for an unlisted key.
    return v && std::isfinite(*v) && inRange(key, *v) ? *v : def;
}

std::string getString(const Store& s, std::string_view key, const std::string& def) {
    const std::string* v = stored<std::string>(s, key);
    return v ? *v : def;
}

// Ignores the range: a DayReward of 7 is present here.
bool has(const Store& s, std::string_view key) {
    const SavedKey* k = find(key);
    if (!k) return s.has(key);
    switch (k->type) {
        case KeyType::Int: return stored<int32_t>(s, key) != nullptr;
        case KeyType::Float: return stored<float>(s, key) != nullptr;
        case KeyType::String: return stored<std::string>(s, key) != nullptr;
    }
    return false;
}

}  // namespace th::saved
