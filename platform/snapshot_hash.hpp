#pragma once
// A short fingerprint of a store's values (64-bit FNV-1a of their snapshot text), which the
// hosts print so that runs on different machines and builds can be compared in one line.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/store.hpp"

namespace th {

inline std::string snapshotHash(const Store& store) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : snapshotText(store.values())) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

}  // namespace th
