// The currency exchange: gems (or a watched ad, or the one free deal) for coins, paid through
// the coin prize window. The shop window sells four larger deals the same way.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "core/tutorial_steps.hpp"
#include "platform/formats.hpp"
#include "rewards/wheel.hpp"

namespace th {

namespace {

constexpr float kFreeDealCoins = 21500;

// Truncation toward zero, held at the int's limits (the conversion is undefined out of range,
// and an economy can outgrow it).
int32_t truncToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A deal for gems: which window it closes, what it costs and what it pays.
struct GemDeal {
    AnimatorRef MainScript::*window;
    int32_t gems;
    float coins;  // 0: the exchange rate of `rate`
    int32_t MainScript::*rate;
};

constexpr std::array<GemDeal, 7> kGemDeals = {{
    {&MainScript::ObmenMenuAnimator, 15, 0, &MainScript::MoneyObmenKoef_2},
    {&MainScript::ObmenMenuAnimator, 50, 0, &MainScript::MoneyObmenKoef_3},
    {&MainScript::ObmenMenuAnimator, 80, 0, &MainScript::MoneyObmenKoef_4},
    {&MainScript::ShopMenuAnimator, 85, 40000000.0f, nullptr},
    {&MainScript::ShopMenuAnimator, 120, 160000000.0f, nullptr},
    {&MainScript::ShopMenuAnimator, 650, 500000000.0f, nullptr},
    {&MainScript::ShopMenuAnimator, 5000, 10000000000.0f, nullptr},
}};

// Deals 2 .. 8: the gems are spent and saved before the coin prize window opens; without
// enough gems only the notice shows.
void buyForGems(MainScript& m, int deal) {
    const GemDeal& d = kGemDeals.at(static_cast<size_t>(deal - 2));
    // Only from its open window: a second press would spend the gems again.
    if (!(m.*d.window).getBool("Active")) return;
    if (m.PremMoney < d.gems) {
        m.Nehvatka_Text.setText(m.text(Text::NotEnoughGems));
        m.NehvatkaVoid();
        if (m.sound()) m.TapSound.play();
        return;
    }
    const AnimatorRef& window = m.*d.window;
    window.setBool("Active", false);
    m.PremMoney -= d.gems;
    TH_SAVE_OF(m, PremMoney);
    m.MoneyKoef = d.rate ? static_cast<float>(m.*d.rate) : d.coins;
    m.PremMoneyToString();
    m.ObmenMenuAnimator.setBool("Active", false);
    m.MoneyPrizeVoid();
}

}  // namespace

std::string exchangeRateText(int32_t rate, bool millionsOnly) {
    const auto r = static_cast<float>(rate);
    if (millionsOnly || rate >= 1000000) return fmt::f1(r / 1000000.0f) + "M";
    return fmt::f1(r / 1000.0f) + "K";
}

void MainScript::ObmenMenuOpen() {
    StopAllBuild();
    // The first deal is worth at least 120 taps and a minute of income as they are now (with any
    // running boost). The raised rate is kept in memory only; a level-up saves it.
    const float worth = (TapCost * static_cast<float>(TapCostAdsInd)) * 120.0f +
                        (FixedMoney * static_cast<float>(FixedMoneyKoef)) * 60.0f;
    const int32_t floor = truncToInt(worth);
    if (MoneyObmenKoef_1 < floor) MoneyObmenKoef_1 = floor;
    MoneyObmen_1_Text.setText(exchangeRateText(MoneyObmenKoef_1, false));
    MoneyObmen_2_Text.setText(exchangeRateText(MoneyObmenKoef_2, true));
    MoneyObmen_3_Text.setText(exchangeRateText(MoneyObmenKoef_3, true));
    MoneyObmen_4_Text.setText(exchangeRateText(MoneyObmenKoef_4, true));
    if (FreeObmen > 0) {
        FreeObmenPanel.setActive(true);
        TH_START(routines_, StrelkaObmenIE);
    }
    ObmenMenuAnimator.setBool("Active", true);
    ObmenButton_Animator.setActive(false);
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

// The arrow appears once the window has finished opening.
Routine MainScript::StrelkaObmenIE() {
    StrelkaObmen.setActive(false);
    co_await wait(0.583);
    StrelkaObmen.setActive(true);
    TH_STOP(routines_, StrelkaObmenIE);
}

void MainScript::ObmenMenuClose() {
    OptimizeVoid();
    ObmenMenuAnimator.setBool("Active", false);
    if (sound()) TapSound.play();
    InterstitialRule();
}

void MainScript::FreeObmenVoid() {
    // Its button shows only while the free deal is open; a call from elsewhere must not pay twice.
    if (FreeObmen <= 0 || !ObmenMenuAnimator.getBool("Active")) return;
    FreeObmen = 0;
    TH_SAVE(FreeObmen);
    FreeObmenPanel.setActive(false);
    MoneyKoef = kFreeDealCoins;
    ObmenMenuAnimator.setBool("Active", false);
    MoneyPrizeVoid();
    if (ObuchClick < tutorial::kFloorUnlocked) {
        ObuchPanel_2.setActive(true);
        Build1Button_Animator.setActive(true);
    }
}

void MainScript::Obmen1() {
    if (!ObmenMenuAnimator.getBool("Active")) return;
    MoneyKoef = static_cast<float>(MoneyObmenKoef_1);
    AdsString = tagText(RewardTag::Obmen1);
    ADS_SC.RewardAdsShow();
}

void MainScript::Obmen2() { buyForGems(*this, 2); }
void MainScript::Obmen3() { buyForGems(*this, 3); }
void MainScript::Obmen4() { buyForGems(*this, 4); }
void MainScript::Obmen5() { buyForGems(*this, 5); }
void MainScript::Obmen6() { buyForGems(*this, 6); }
void MainScript::Obmen7() { buyForGems(*this, 7); }
void MainScript::Obmen8() { buyForGems(*this, 8); }

// "Obmen1" watched: the amount was fixed when the deal was asked for.
bool MainScript::exchangeAdDeal() {
    if (!ObmenMenuAnimator.getBool("Active")) return false;
    // The deal's own rate, as asked for: another window may have offered a prize since.
    MoneyKoef = static_cast<float>(MoneyObmenKoef_1);
    ObmenMenuAnimator.setBool("Active", false);
    OpenMoneyPrizeMenu();
    return true;
}

}  // namespace th
