// The three permanent amounts of the main screen and the rolling coin display.
#include "core/display.hpp"

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"

namespace th {

// Turns the balances into short label text and rolls the shown coin count toward the real one.
// Each frame Update moves MoneyVidZn by MoneyVidZnKoef, which the income tick sets, and
// MoneyToString writes the result. The income and gem labels are rewritten by their own calls.
std::string shortCoinText(float x) {
    if (x >= 1000000000.0f) return fmt::f1(x / 1000000000.0f) + "B";
    if (x >= 1000000.0f) return fmt::f1(x / 1000000.0f) + "M";
    if (x >= 1000.0f) return fmt::f1(x / 1000.0f) + "K";
    return fmt::f0(x);
}

std::string incomeRateText(float x) {
    if (x >= 1000000.0f) return fmt::f1(x / 1000000.0f) + "M / sec";
    if (x >= 1000.0f) return fmt::f1(x / 1000.0f) + "K / sec";
    return fmt::f0(x) + " / sec";
}

std::string gemCountText(int32_t n) {
    auto f = static_cast<float>(n);
    if (n >= 1000000000) return fmt::f1(f / 1000000000.0f) + "B";
    if (n >= 1000000) return fmt::f1(f / 1000000.0f) + "M";
    if (n >= 1000) return fmt::f1(f / 1000.0f) + "K";
    return fmt::integer(n);
}

void MainScript::Update() {
    // A step may pass Money; the next frame then snaps back to it, as happens after coins are
    // spent.
    if (MoneyVidZn < Money) MoneyVidZn = saturatingAdd(MoneyVidZn, MoneyVidZnKoef);
    else MoneyVidZn = Money;
    MoneyToString();
    ObuchCues();
}

void MainScript::MoneyToString() {
    if (MoneyVidZn < 0) {
        MoneyVidZn = 0;
        Money_Text.setText(fmt::f0(0));
        return;
    }
    Money_Text.setText(shortCoinText(MoneyVidZn));
}

void MainScript::FixedMoneyToString() {
    // The stored rate excludes the multiplier: 600 with FixedMoneyKoef 2 saves 600 and shows "1.2K
    // / sec".
    TH_SAVE(FixedMoney);
    FixedMoney_Text.setText(incomeRateText(FixedMoney * static_cast<float>(FixedMoneyKoef)));
}

void MainScript::PremMoneyToString() { PremMoneyText.setText(gemCountText(PremMoney)); }

}  // namespace th
