// The reward table: the one place that turns a watched rewarded video into the effect its
// request's tag names. Each effect lives in the folder of its feature; the ad offer's bonuses,
// which belong to this folder, are defined here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/main_script.hpp"
#include "core/reward_tags.hpp"
#include "core/saved.hpp"
#include "platform/math.hpp"
#include "platform/misuse.hpp"

namespace th {

namespace {

struct RewardRow {
    RewardTag tag;
    // Grants the reward; false when the window that asked for it is no longer open (it was
    // granted already, or closed meanwhile), and then nothing changes.
    bool (*apply)(MainScript&);
    bool rewardSound;  // false where the effect's window plays its own sound, or none is wanted
};

bool open(const AnimatorRef& window) { return window.getBool("Active"); }

// ----- the bonuses of the ad offer: each only from the open offer window, which it closes,
// starting the next cycle

bool closeAdsPredl(MainScript& m) {
    if (!open(m.AdsPredlMenuAnimator)) return false;
    m.AdsPredlMenuAnimator.setBool("Active", false);
    m.StartAdsPredlog();
    return true;
}

bool adsAutoTapPredl(MainScript& m) {
    if (!closeAdsPredl(m)) return false;
    m.TapRewardAutoTap();
    return true;
}

bool adsTapX3Predl(MainScript& m) {
    if (!closeAdsPredl(m)) return false;
    m.TapRewardTapX3();
    return true;
}

bool ads3minDBPredl(MainScript& m) {
    if (!open(m.AdsPredlMenuAnimator)) return false;
    m.DM_Koef = 180;
    m.OpenDoubleMoneyPrizeMenu();
    closeAdsPredl(m);
    return true;
}

// Pays the drop's own amounts, fixed when the offer was made and shown on its panel; the
// pending prizes of other windows are not touched.
bool adsDropPredl(MainScript& m) {
    if (m.AdsRandom != 3 || !closeAdsPredl(m)) return false;
    m.payGems(m.DropPremInt);
    m.payCoins(m.DropMoneyKoef);
    m.MoneyTakeAnimVoid();
    m.AlmazTakeAnimVoid();
    if (m.sound()) {
        m.CoinsTakeSound.play();
        m.AlmazTakeSound.play();
    }
    m.flushStore();
    m.PremMoneyToString();
    return true;
}

bool adsSpinPrel(MainScript& m) {
    if (!closeAdsPredl(m)) return false;
    m.FreeSpin = saturatingAdd(m.FreeSpin, 3);
    TH_SAVE_OF(m, FreeSpin);
    return true;
}

// One row per tag, in the order of TH_REWARD_TAGS (checked below).
constexpr auto kRewardRows = std::to_array<RewardRow>({
    {RewardTag::BoostBuildAds,
     [](MainScript& m) {
         m.boostBuildByAd();
         return true;
     },
     true},
    {RewardTag::OfflineDohodLimitAds, [](MainScript& m) { return m.offlineShareAdBoost(); }, true},
    {RewardTag::OfflineTimeSecondsAds, [](MainScript& m) { return m.offlineTimeAdBoost(); }, true},
    {RewardTag::DoubleOfflineDohod, [](MainScript& m) { return m.offlineIncomeAdDouble(); }, false},
    {RewardTag::LvlUpX2, [](MainScript& m) { return m.lvlUpAdDouble(); }, false},
    {RewardTag::TapBoostAds,
     [](MainScript& m) {
         m.TapRewardTapBoostAds();
         return true;
     },
     true},
    {RewardTag::PremAdsDay, [](MainScript& m) { return m.gemsAdOfTheDay(); }, true},
    {RewardTag::DoubleMoneyAds, [](MainScript& m) { return m.doubleIncomeAdMinute(); }, true},
    {RewardTag::RuletkaForAds, [](MainScript& m) { return m.wheelAdSpin(); }, false},
    {RewardTag::RWM_Ads_PremMoneyTakeVoid, [](MainScript& m) { return m.wheelAdTakeGems(); }, true},
    {RewardTag::RWM_Ads_DoubleMoneyTakeVoid, [](MainScript& m) { return m.wheelAdTakeDoubleIncome(); }, true},
    {RewardTag::RWM_Ads_MoneyTakeVoid, [](MainScript& m) { return m.wheelAdTakeCoins(); }, true},
    {RewardTag::Obmen1, [](MainScript& m) { return m.exchangeAdDeal(); }, true},
    {RewardTag::Ads_AutoTapPredl, adsAutoTapPredl, true},
    {RewardTag::Ads_TapX3Predl, adsTapX3Predl, true},
    {RewardTag::Ads_3minDBPredl, ads3minDBPredl, true},
    {RewardTag::Ads_DropPredl, adsDropPredl, false},
    {RewardTag::Ads_SpinPrel, adsSpinPrel, true},
});

constexpr bool rowsFollowTheTags() {
    if (kRewardRows.size() != kRewardTagCount) return false;
    for (std::size_t i = 0; i < kRewardRows.size(); ++i)
        if (static_cast<std::size_t>(kRewardRows[i].tag) != i) return false;
    return true;
}
static_assert(rowsFollowTheTags(), "kRewardRows needs one row per reward tag, in the order of TH_REWARD_TAGS");

}  // namespace

void MainScript::AdsReward() {
    const std::optional<RewardTag> tag = rewardTagOf(AdsString);
    if (!tag) {
        // A request that set no tag, or a text that is none: the player watched for nothing.
        misuse("AdsReward: \"" + AdsString + "\" is no reward tag; set AdsString with tagText(RewardTag::...)");
        return;
    }
    const RewardRow& r = kRewardRows[static_cast<std::size_t>(*tag)];
    const uint64_t flushes = store().flushes() + store().failedFlushes();
    const bool applied = r.apply(*this);
    // The player has paid with their time: what the ad granted (or the prize it made owed)
    // reaches storage now, not at some later flush a kill may never see.
    if (store().flushes() + store().failedFlushes() == flushes) flushStore();
    if (applied && r.rewardSound && sound()) RewardSound.play();
}

}  // namespace th
