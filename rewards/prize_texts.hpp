#pragma once
// Texts and amounts the prize windows share with the reward effects of ads/.
#include <cstdint>
#include <string>

#include "core/main_script.hpp"
#include "platform/formats.hpp"

namespace th::rewards {

// The gem prize window's text: "Награда 4 алмаза!" / "Награда 15 алмазов!", "15 Gems Rewarded".
inline std::string gemPrizeText(const MainScript& m, int32_t n) {
    return fillText(m.text(n <= 4 ? Text::GemPrizeFew : Text::GemPrizeMany), {fmt::integer(n)});
}

// The double-income prize window's text for n seconds.
inline std::string doubleIncomeText(const MainScript& m, int32_t n) {
    return fillText(m.text(Text::DoubleIncomePrize), {fmt::integer(n)});
}

}  // namespace th::rewards
