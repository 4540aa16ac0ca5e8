// Ad offers: every two minutes of play a button offers one of five bonuses for 30 seconds; its
// window asks for the rewarded ad whose reward (ads_reward.cpp) grants the bonus and restarts
// the cycle. The offers, by index: 0 auto-tap, 1 triple tap, 2 three minutes of double income,
// 3 the drop of gems and coins, 4 free spins.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"

namespace th {

namespace {

constexpr int32_t kDropOffer = 3;
constexpr int32_t kFirstOfferWithoutTaps = 2;  // 0 and 1 are the tap offers

// The drop's coins always carry a letter: the amount is never below the first exchange rate.
std::string dropCoinText(float v) {
    if (v >= 1000000000.0f) return fmt::f1(v / 1000000000.0f) + "B";
    if (v >= 1000000.0f) return fmt::f1(v / 1000000.0f) + "M";
    return fmt::f1(v / 1000.0f) + "K";
}

void showOnly(std::vector<NodeRef>& nodes, int32_t index) {
    for (NodeRef& n : nodes) n.setActive(false);
    if (index >= 0 && static_cast<size_t>(index) < nodes.size()) nodes[static_cast<size_t>(index)].setActive(true);
}

}  // namespace

void MainScript::StartAdsPredlog() {
    // One cycle at a time: a second one beside it would offer twice as often.
    TH_STOP(routines_, AdsPredlogIe);
    TH_START(routines_, AdsPredlogIe);
}

Routine MainScript::AdsPredlogIe() {
    co_await wait(90);
    for (;;) {
        AdsRandom = ChooseAdsPredl();
        TH_SAVE(AdsRandom);
        showOnly(AdsPredlBox, AdsRandom);
        showOnly(AdsPredlIconsBox, AdsRandom);
        if (AdsRandom == kDropOffer) FillDropPredl();
        AdsPredlAnimator.setBool("Active", true);
        co_await wait(30);
        AdsPredlAnimator.setBool("Active", false);
        co_await wait(90);
    }
}

int32_t MainScript::ChooseAdsPredl() {
    const auto n = static_cast<int32_t>(AdsPredlBox.size());
    int32_t r = random().range(0, n);
    // The very first offer of an installation may be any, whatever runs.
    if (!store().has(TH_SAVED_KEY(AdsRandom))) return r;
    // With a single offer there is no other to draw.
    while (n > 1 && r == AdsRandom) r = random().range(0, n);
    // A tap bonus already running: only the other bonuses, even the one offered last.
    if (AutoTapBool || TapBoostBool) r = random().range(kFirstOfferWithoutTaps, n);
    return r;
}

// The amounts are the offer's own: a prize window open meanwhile keeps what it shows, and the
// drop pays what its panel shows.
void MainScript::FillDropPredl() {
    DropPremInt = random().range(4, 7);
    DropBoxTextAlmaz.setText(fmt::integer(DropPremInt));
    // Two minutes of tapping at one tap a second plus a minute of income.
    DropMoneyKoef =
        TapCost * static_cast<float>(TapCostAdsInd) * 120.0f + FixedMoney * static_cast<float>(FixedMoneyKoef) * 60.0f;
    if (DropMoneyKoef < static_cast<float>(MoneyObmenKoef_1)) {
        const int64_t extra = random().range(15000, 21000);
        DropMoneyKoef = static_cast<float>(static_cast<int64_t>(MoneyObmenKoef_1) + extra);
    }
    DropBoxTextMoney.setText(dropCoinText(DropMoneyKoef));
}

void MainScript::AdsPredlOpen() {
    StopAllBuild();
    AdsPredlAnimator.setBool("Active", false);
    AdsPredlMenuAnimator.setBool("Active", true);
    TH_STOP(routines_, AdsPredlogIe);
    if (sound()) RewardSound.play();
}

void MainScript::AdsPredlClose() {
    OptimizeVoid();
    AdsPredlMenuAnimator.setBool("Active", false);
    StartAdsPredlog();
    if (sound()) TapSound.play();
    InterstitialRule();
}

// The offer's ad buttons ask for an ad only from the open window.
void MainScript::Ads_AutoTapPredl() {
    if (!AdsPredlMenuAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::Ads_AutoTapPredl);
    ADS_SC.RewardAdsShow();
}

void MainScript::Ads_TapX3Predl() {
    if (!AdsPredlMenuAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::Ads_TapX3Predl);
    ADS_SC.RewardAdsShow();
}

void MainScript::Ads_3minDBPredl() {
    if (!AdsPredlMenuAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::Ads_3minDBPredl);
    ADS_SC.RewardAdsShow();
}

void MainScript::Ads_DropPredl() {
    if (!AdsPredlMenuAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::Ads_DropPredl);
    ADS_SC.RewardAdsShow();
}

void MainScript::Ads_SpinPrel() {
    if (!AdsPredlMenuAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::Ads_SpinPrel);
    ADS_SC.RewardAdsShow();
}

}  // namespace th
