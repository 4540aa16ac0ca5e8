#pragma once
// The prize wheel's and the exchange's pieces that others use: the sectors and their texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace th {

class MainScript;

enum class WheelPrize { DoubleIncome, Coins, Gems };

struct WheelSector {
    WheelPrize prize;
    int32_t amount;  // seconds of double income, coins or gems
};

// Sector 0 .. 11 of the wheel.
const WheelSector& wheelSector(int32_t sector);

// The free-spin button's count: "3 Вращения", "1 Вращение", "7 Вращений"; "3 Spins", "1 Spin".
std::string freeSpinText(int32_t n, std::string_view language);
// An exchange deal's coins: "205.0K", "1.0M"; `millionsOnly` writes every size in millions.
std::string exchangeRateText(int32_t rate, bool millionsOnly);

}  // namespace th
