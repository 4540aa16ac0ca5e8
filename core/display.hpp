#pragma once
// Amount texts shared by several screens.
#include <cstdint>
#include <string>

namespace th {

// Coins: "600", "1.3K", "10.1M", "1.0B".
std::string shortCoinText(float x);
// Income per second: "5 / sec", "1.2K / sec", "2000.0M / sec" (no billions step).
std::string incomeRateText(float x);
// Gems: "999", "1.0K", "2.0M", "1.0B".
std::string gemCountText(int32_t n);

}  // namespace th
