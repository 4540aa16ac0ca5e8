// The prize wheel: twelve sectors, spun for a free spin, 5 gems or a watched ad; the win window
// with its three faces and the plain takes. The ad takes pay through the prize windows.
#include <array>
#include <cstdint>
#include <string>

#include "core/main_script.hpp"
#include "core/owed.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"
#include "rewards/prize_texts.hpp"
#include "rewards/wheel.hpp"

namespace th {

namespace {

// What each sector pays, in the order of the sectors round the wheel.
constexpr std::array<WheelSector, SpinWheelSC::kSectors> kWheel = {{
    {WheelPrize::DoubleIncome, 60},
    {WheelPrize::Coins, 25000},
    {WheelPrize::Gems, 8},
    {WheelPrize::DoubleIncome, 120},
    {WheelPrize::Coins, 5000},
    {WheelPrize::Gems, 2},
    {WheelPrize::DoubleIncome, 30},
    {WheelPrize::Coins, 100000},
    {WheelPrize::Gems, 4},
    {WheelPrize::DoubleIncome, 90},
    {WheelPrize::Coins, 250000},
    {WheelPrize::Gems, 6},
}};

constexpr int32_t kGemSpinPrice = 5;

// A spin starts only from the open wheel with none turning: two presses before the blocker
// shows would spend twice, and the first spin's end would stop the second.
bool canSpin(const MainScript& m) { return m.RuletkaMenuAnimator.getBool("Active") && !m.Spin_UI_Blocker.activeSelf(); }

// A take pays only while the win window is open on its own face, so it pays once and never a
// prize of another kind.
bool winShows(const MainScript& m, const NodeRef& face) {
    return m.RuletkaWinMenuAnimator.getBool("Active") && face.activeSelf();
}

// The record under which a sector's prize is owed until it is taken.
const owed::Record& owedBy(WheelPrize prize) {
    switch (prize) {
        case WheelPrize::Coins: return owed::kWheelCoins;
        case WheelPrize::Gems: return owed::kWheelGems;
        case WheelPrize::DoubleIncome: break;
    }
    return owed::kWheelSeconds;
}

// Every plain take ends on the wheel again, ready for the next spin.
void backToTheWheel(MainScript& m) {
    m.RuletkaWinMenuAnimator.setBool("Active", false);
    m.RuletkaMenuAnimator.setBool("Active", true);
}

}  // namespace

const WheelSector& wheelSector(int32_t sector) { return kWheel.at(static_cast<size_t>(sector)); }

std::string freeSpinText(int32_t n, std::string_view language) {
    const Text form = n == 1 ? Text::FreeSpinsOne : n <= 4 ? Text::FreeSpinsFew : Text::FreeSpinsMany;
    return fillText(text(form, language), {fmt::integer(n)});
}

void MainScript::FreeSpinToString(bool setFontSize) {
    if (FreeSpin < 1) {
        FreeSpinButton.setActive(false);
        return;
    }
    const bool ru = russianTexts(Language);
    if (setFontSize && ru) FreeSpinText.setFontSize(70);
    FreeSpinText.setText(freeSpinText(FreeSpin, Language));
    FreeSpinButton.setActive(true);
}

void MainScript::RuletkaOpen() {
    StopAllBuild();
    RuletkaMenuAnimator.setBool("Active", true);
    FreeSpinToString(true);
    RuletkaActiveBool = true;
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

void MainScript::RuletkaClose() {
    OptimizeVoid();
    RuletkaMenuAnimator.setBool("Active", false);
    RuletkaActiveBool = false;
    if (sound()) TapSound.play();
    InterstitialRule();
}

void MainScript::FreeSpinVoid() {
    // Its button shows only while a free spin is left; a call from elsewhere must not spin for
    // nothing or drive the count below zero.
    if (FreeSpin < 1 || !canSpin(*this)) return;
    --FreeSpin;
    TH_SAVE(FreeSpin);
    FreeSpinToString(false);
    if (sound()) TapSound.play();
    RuletkaVoid();
}

void MainScript::RuletkaForPrem() {
    if (!canSpin(*this)) return;
    if (PremMoney >= kGemSpinPrice) {
        PremMoney -= kGemSpinPrice;
        TH_SAVE(PremMoney);
        PremMoneyToString();
        if (sound()) TapSound.play();
        RuletkaVoid();
        return;
    }
    Nehvatka_Text.setText(text(Text::NotEnoughGems));
    NehvatkaVoid();
    if (sound()) TapSound.play();
}

void MainScript::RuletkaForAds() {
    if (!canSpin(*this)) return;
    AdsString = tagText(RewardTag::RuletkaForAds);
    ADS_SC.RewardAdsShow();
}

void MainScript::RuletkaVoid() { TH_START(routines_, RuletkaVoidIE); }

Routine MainScript::RuletkaVoidIE() {
    Spin_UI_Blocker.setActive(true);
    int32_t rnd = random().range(0, SpinWheelSC::kSectors);
    // The saved sector of the last spin (also of an earlier run) never comes twice in a row.
    if (store().has(TH_SAVED_KEY(RuletkaRandom)))
        while (rnd == RuletkaRandom) rnd = random().range(0, SpinWheelSC::kSectors);
    RuletkaRandom = rnd;
    TH_SAVE(RuletkaRandom);
    // The prize is owed from the moment the spin is paid for (a free spin, gems, an ad): both
    // reach storage in this flush, and a start that finds the prize untaken credits it.
    const WheelSector& won = wheelSector(rnd);
    RuletkaPrizeInt = won.amount;
    owe(owedBy(won.prize), won.amount);
    flushStore();
    if (sound()) SpinSound.play();
    const std::string flag = "Prize" + std::to_string(rnd);
    SpinAnimator.setBool(flag, true);

    co_await wait(4.5);

    SpinAnimator.setBool(flag, false);
    RuletkaMenuAnimator.setBool("Active", false);  // RuletkaActiveBool stays: the wheel comes back
    RWM_DoubleMoney.setActive(false);
    RWM_Money.setActive(false);
    RWM_PremMoney.setActive(false);
    switch (won.prize) {
        case WheelPrize::DoubleIncome:
            RWM_DoubleMoney.setActive(true);
            DM_Koef = won.amount;
            if (russianTexts(Language)) RWM_DoubleMoneyPrize_Text.setFontSize(78);
            RWM_DoubleMoneyPrize_Text.setText(fillText(text(Text::WheelDoubleIncomePrize), {fmt::integer(DM_Koef)}));
            flushStore();
            break;
        case WheelPrize::Coins:
            RWM_Money.setActive(true);
            MoneyKoef = static_cast<float>(won.amount);
            RWM_MoneyPrizeText.setText(fmt::f0(MoneyKoef / 1000.0f) + "K");
            break;
        case WheelPrize::Gems:
            RWM_PremMoney.setActive(true);
            PremPrizeInt = won.amount;
            RWM_PremMoneyPrize_Text.setText(fmt::integer(PremPrizeInt));
            break;
    }
    RuletkaWinMenuAnimator.setBool("Active", true);
    if (sound()) RewardSound.play();
    Spin_UI_Blocker.setActive(false);
    TH_STOP(routines_, RuletkaVoidIE);
}

void MainScript::RWM_PremMoneyTakeVoid() {
    if (!winShows(*this, RWM_PremMoney)) return;
    payGems(RuletkaPrizeInt);
    settle(owed::kWheelGems);
    flushStore();
    PremMoneyToString();
    backToTheWheel(*this);
    if (sound()) {
        WindowSound.play();
        AlmazTakeSound.play();
    }
    AlmazTakeAnimVoid();
}

void MainScript::RWM_DoubleMoneyTakeVoid() {
    if (!winShows(*this, RWM_DoubleMoney)) return;
    paySeconds(RuletkaPrizeInt);
    settle(owed::kWheelSeconds);
    backToTheWheel(*this);
    if (sound()) {
        RewardSound.play();
        WindowSound.play();
    }
}

void MainScript::RWM_MoneyTakeVoid() {
    if (!winShows(*this, RWM_Money)) return;
    payCoins(static_cast<float>(RuletkaPrizeInt));
    settle(owed::kWheelCoins);
    flushStore();
    backToTheWheel(*this);
    MoneyTakeAnimVoid();
    if (sound()) CoinsTakeSound.play();
}

void MainScript::RWM_Ads_PremMoneyTakeVoid() {
    if (!winShows(*this, RWM_PremMoney)) return;
    AdsString = tagText(RewardTag::RWM_Ads_PremMoneyTakeVoid);
    ADS_SC.RewardAdsShow();
}

void MainScript::RWM_Ads_DoubleMoneyTakeVoid() {
    if (!winShows(*this, RWM_DoubleMoney)) return;
    AdsString = tagText(RewardTag::RWM_Ads_DoubleMoneyTakeVoid);
    ADS_SC.RewardAdsShow();
}

void MainScript::RWM_Ads_MoneyTakeVoid() {
    if (!winShows(*this, RWM_Money)) return;
    AdsString = tagText(RewardTag::RWM_Ads_MoneyTakeVoid);
    ADS_SC.RewardAdsShow();
}

// ----- the effects of the wheel's reward tags, once their ads were watched -----

bool MainScript::wheelAdSpin() {
    if (!canSpin(*this)) return false;
    RuletkaVoid();
    return true;
}

bool MainScript::wheelAdTakeGems() {
    if (!winShows(*this, RWM_PremMoney)) return false;
    RuletkaWinMenuAnimator.setBool("Active", false);
    PremPrizeInt = saturatingAdd(RuletkaPrizeInt, RuletkaPrizeInt);
    const std::string shown = rewards::gemPrizeText(*this, PremPrizeInt);
    payGems(PremPrizeInt);
    settle(owed::kWheelGems);
    flushStore();
    OpenPremMoneyPrizeMenu(shown);
    return true;
}

bool MainScript::wheelAdTakeDoubleIncome() {
    if (!winShows(*this, RWM_DoubleMoney)) return false;
    RuletkaWinMenuAnimator.setBool("Active", false);
    DM_Koef = saturatingAdd(RuletkaPrizeInt, RuletkaPrizeInt);
    // The prize window owes the doubled seconds from here, in the flush that ends this record.
    settle(owed::kWheelSeconds);
    OpenDoubleMoneyPrizeMenu();
    return true;
}

bool MainScript::wheelAdTakeCoins() {
    if (!winShows(*this, RWM_Money)) return false;
    MoneyKoef = saturatingAdd(static_cast<float>(RuletkaPrizeInt), static_cast<float>(RuletkaPrizeInt));
    RuletkaWinMenuAnimator.setBool("Active", false);
    settle(owed::kWheelCoins);
    OpenMoneyPrizeMenu();
    return true;
}

}  // namespace th
