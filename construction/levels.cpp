// Level progression: a point per build step, the level-up with its window, and the three ways
// of taking the reward.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/main_script.hpp"
#include "core/owed.hpp"
#include "core/saved.hpp"
#include "core/tutorial_steps.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"

namespace th {

namespace {

// Truncation toward zero into an int, saturating instead of overflowing (the float-to-int
// conversion is undefined out of range, and the exchange rates grow without bound).
int32_t truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The rates are raised in float, as stored; only the result is widened for the truncation.
int32_t raiseRate(int32_t rate, float factor) { return truncToInt(static_cast<float>(rate) * factor); }

std::string rewardText(float reward) {
    if (reward >= 1000000.0f) return fmt::f1(reward / 1000000.0f) + "M";
    return fmt::f1(reward / 1000.0f) + "K";
}

}  // namespace

void MainScript::LvlTap() {
    saved::increment(LvlUpInt);
    TH_SAVE(LvlUpInt);
    LvlSlider.setValue(static_cast<float>(LvlUpInt));
    if (LvlUpInt >= IntToLvlUp) LvlUp();
}

void MainScript::LvlUp() {
    // An unfinished tutorial always grows the threshold from 45, whatever it was; it ends here,
    // so the house tabs it kept switched off come back.
    if (ObuchClick != tutorial::kFinished) {
        IntToLvlUp = 45;
        HouseTabsLocked(false);
    }
    // A held build button must not keep building behind the window.
    StopAllBuild();
    ObuchClick = tutorial::kFinished;
    TH_SAVE(ObuchClick);

    saved::increment(Lvl);
    TH_SAVE(Lvl);
    LvlText.setText(fmt::integer(Lvl));

    // The coins of 60 taps plus 30 seconds of income, with a floor for a young economy.
    MoneyKoef = (TapCost * static_cast<float>(TapCostAdsInd) * 120.0f +
                 FixedMoney * static_cast<float>(FixedMoneyKoef) * 60.0f) *
                0.5f;
    if (!std::isfinite(MoneyKoef)) MoneyKoef = std::numeric_limits<float>::max();
    if (MoneyKoef < 20000.0f) MoneyKoef = static_cast<float>(random().range(15000, 21000));
    // The window keeps its own reward: MoneyKoef is every prize window's and may change under it.
    // A level gained while the window still shows the last one's reward adds to it.
    LvlUpMoneyKoef = LvlUpMenuAnimator.getBool("Active") ? saturatingAdd(LvlUpMoneyKoef, MoneyKoef) : MoneyKoef;

    LvlUpInt = 0;
    TH_SAVE(LvlUpInt);
    IntToLvlUp = truncToInt(static_cast<double>(IntToLvlUp) * 1.06);
    TH_SAVE(IntToLvlUp);
    LvlSlider.setMax(static_cast<float>(IntToLvlUp));
    LvlSlider.setValue(static_cast<float>(LvlUpInt));

    LvlUpCost_Text.setText(rewardText(LvlUpMoneyKoef));

    MoneyObmenKoef_1 = raiseRate(MoneyObmenKoef_1, 1.018f);
    TH_SAVE(MoneyObmenKoef_1);
    MoneyObmenKoef_2 = raiseRate(MoneyObmenKoef_2, 1.026f);
    TH_SAVE(MoneyObmenKoef_2);
    MoneyObmenKoef_3 = raiseRate(MoneyObmenKoef_3, 1.0255f);
    TH_SAVE(MoneyObmenKoef_3);
    MoneyObmenKoef_4 = raiseRate(MoneyObmenKoef_4, 1.0255f);
    TH_SAVE(MoneyObmenKoef_4);
    // The new level's reward is owed until its window pays it, in the same flush as the level.
    owe(owed::kLvlUp, LvlUpMoneyKoef);

    flushStore();

    LvlUpMenuAnimator.setBool("Active", true);
    if (sound()) RewardSound.play();
}

void MainScript::LvLUpMenuClose() {
    // Pays only from the open window: a second press, or one after the x2 or x3 choice closed
    // it, would pay the reward again.
    if (!LvlUpMenuAnimator.getBool("Active")) return;
    OptimizeVoid();
    LvlUpMenuAnimator.setBool("Active", false);
    payCoins(LvlUpMoneyKoef);
    settle(owed::kLvlUp);
    flushStore();
    MoneyTakeAnimVoid();
    if (sound()) CoinsTakeSound.play();
    InterstitialRule();
}

void MainScript::LvlUpX2Void() {
    if (!LvlUpMenuAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::LvlUpX2);
    ADS_SC.RewardAdsShow();
}

void MainScript::LvlUpX3Void() {
    // Once the window has closed, a second press would take 5 more gems and triple again.
    if (!LvlUpMenuAnimator.getBool("Active")) return;
    if (PremMoney < 5) {
        Nehvatka_Text.setText(text(Text::NotEnoughGems));
        NehvatkaVoid();
        return;
    }
    PremMoney -= 5;
    TH_SAVE(PremMoney);
    MoneyKoef = saturatingAdd(saturatingAdd(LvlUpMoneyKoef, LvlUpMoneyKoef), LvlUpMoneyKoef);
    PremMoneyToString();
    LvlUpMenuAnimator.setBool("Active", false);
    // The gems spent, the end of this window's record and the prize window's own reach storage
    // in the flush the prize window opens with.
    settle(owed::kLvlUp);
    MoneyPrizeVoid();
}

// "LvlUpX2" watched: the level-up's coins doubled, paid through the coin prize window.
bool MainScript::lvlUpAdDouble() {
    if (!LvlUpMenuAnimator.getBool("Active")) return false;
    MoneyKoef = saturatingAdd(LvlUpMoneyKoef, LvlUpMoneyKoef);
    LvlUpMenuAnimator.setBool("Active", false);
    settle(owed::kLvlUp);
    OpenMoneyPrizeMenu();
    return true;
}

}  // namespace th
