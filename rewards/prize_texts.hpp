#pragma once
// Texts and amounts the prize windows share with the reward effects of ads/.
#include <cstdint>
#include <string>

#include "core/main_script.hpp"
#include "platform/formats.hpp"

namespace th::rewards {

// The gem prize window's text: "Награда 4 алмаза!" / "Награда 15 алмазов!", "15 Gems Rewarded".
inline std::string gemPrizeText(const MainScript& m, int32_t n) {
    if (m.Language == "ru") return "Награда " + fmt::integer(n) + (n <= 4 ? " алмаза!" : " алмазов!");
    return fmt::integer(n) + " Gems Rewarded";
}

// The double-income prize window's text for n seconds.
inline std::string doubleIncomeText(const MainScript& m, int32_t n) {
    if (m.Language == "ru") return "Доп. ускорение 2х на " + fmt::integer(n) + " сек.";
    return "Extra 2x Boost\nFor " + fmt::integer(n) + " Seconds";
}

}  // namespace th::rewards
