// The effect of every reward tag: the one place that turns a watched rewarded video into the
// reward its request named. A tag is one row of the table and, where it needs more than a line,
// one function beside it.
#include <array>
#include <string_view>

#include "core/main_script.hpp"
#include "rewards/wheel.hpp"

namespace th {

namespace {

struct RewardTag {
    std::string_view tag;
    void (*apply)(MainScript&);
    bool rewardSound;  // false where the effect's window plays its own sound, or none is wanted
};

void lvlUpX2(MainScript& m) {
    m.MoneyKoef *= 2;
    m.LvlUpMenuAnimator.setBool("Active", false);
    m.OpenMoneyPrizeMenu();
}

constexpr auto kRewardTags = std::to_array<RewardTag>({
    {"LvlUpX2", lvlUpX2, false},
    {"RuletkaForAds", wheelAdSpin, false},
    {"RWM_Ads_PremMoneyTakeVoid", wheelAdTakeGems, true},
    {"RWM_Ads_DoubleMoneyTakeVoid", wheelAdTakeDoubleIncome, true},
    {"RWM_Ads_MoneyTakeVoid", wheelAdTakeCoins, true},
    {"Obmen1", exchangeAdDeal, true},
});

}  // namespace

void MainScript::AdsReward() {
    for (const RewardTag& r : kRewardTags) {
        if (AdsString != r.tag) continue;
        r.apply(*this);
        if (r.rewardSound && sound()) RewardSound.play();
        return;
    }
    // A tag that names no reward (or none at all) grants nothing.
}

}  // namespace th
