#pragma once
// Amounts owed by the windows that show them. Each such window keeps its amount in a field of
// its own and, from the moment it shows it until it pays it, in the store under a key of its own
// (core/saved.hpp), so one window's take can neither pay nor drop another's, and a game killed
// meanwhile gets every amount at its next start, once. Paying is one routine per kind
// (MainScript::payCoins, paySeconds, payGems); owing and settling are MainScript::owe and settle.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/saved.hpp"

namespace th::owed {

// Spins are owed only by a calendar day that was shown and not pressed.
enum class Kind { Coins, Seconds, Gems, Spins };

struct Record {
    std::string_view key;
    Kind kind;
};

inline constexpr Record kMoneyPrize{saved::kPendingCoins, Kind::Coins};       // the coin prize window
inline constexpr Record kLvlUp{saved::kPendingLvlUp, Kind::Coins};            // the level-up window
inline constexpr Record kOffline{saved::kPendingOffline, Kind::Coins};        // the offline-income window
inline constexpr Record kWheelCoins{saved::kPendingWheelCoins, Kind::Coins};  // the wheel's win window, by its face
inline constexpr Record kWheelGems{saved::kPendingGems, Kind::Gems};
inline constexpr Record kWheelSeconds{saved::kPendingWheelSeconds, Kind::Seconds};
inline constexpr Record kDoubleMoneyPrize{saved::kPendingSeconds, Kind::Seconds};  // the double-income prize window

// Every window's record a start credits; the calendar's day (saved::kPendingDay) is its own,
// as its kind depends on the day.
inline constexpr Record kRecords[] = {kMoneyPrize, kLvlUp,        kOffline,         kWheelCoins,
                                      kWheelGems,  kWheelSeconds, kDoubleMoneyPrize};

// What a calendar day owes, shown and not yet pressed: its reward (rewards/daily.cpp pays it).
struct DayPrize {
    Kind kind;
    int32_t amount;
};
inline constexpr DayPrize kDayPrizes[7] = {
    {Kind::Coins, 50000}, {Kind::Spins, 3},       {Kind::Coins, 1000000}, {Kind::Gems, 15},
    {Kind::Seconds, 300}, {Kind::Coins, 5000000}, {Kind::Gems, 45},
};

// What a start credited, for its notice.
struct Restored {
    float coins = 0;
    int32_t seconds = 0;
    int32_t gems = 0;
    int32_t spins = 0;
    bool any() const { return coins > 0 || seconds > 0 || gems > 0 || spins > 0; }
};

// What the records in `s` owe, read as a start reads them (the import's preview counts it).
Restored owedIn(const Store& s);

// The notice of what a start credited: "Restored from your last visit: +36.1K coins, +15 gems".
std::string restoredText(const Restored& r, bool russian);

}  // namespace th::owed
