// The effect of every reward tag: the one place that turns a watched rewarded video into the
// reward its request named. A tag is one row of the table and, where it needs more than a line,
// one function beside it.
#include <array>
#include <string_view>

#include "core/main_script.hpp"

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

void boostBuildAds(MainScript& m) { m.boostBuildByAd(); }

constexpr auto kRewardTags = std::to_array<RewardTag>({
    {"BoostBuildAds", boostBuildAds, true},
    {"LvlUpX2", lvlUpX2, false},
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
