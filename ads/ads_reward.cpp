// The effect of every reward tag: the one place that turns a watched rewarded video into the
// reward its request named. A tag is one row of the table and, where it needs more than a line,
// one function beside it.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/clock.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"
#include "rewards/prize_texts.hpp"
#include "rewards/wheel.hpp"

namespace th {

namespace {

struct RewardTag {
    std::string_view tag;
    // Grants the reward; false when the window that asked for it is no longer open (it was
    // granted already, or closed meanwhile), and then nothing changes.
    bool (*apply)(MainScript&);
    bool rewardSound;  // false where the effect's window plays its own sound, or none is wanted
};

bool open(const AnimatorRef& window) { return window.getBool("Active"); }

bool lvlUpX2(MainScript& m) {
    if (!open(m.LvlUpMenuAnimator)) return false;
    m.MoneyKoef *= 2;
    m.LvlUpMenuAnimator.setBool("Active", false);
    m.OpenMoneyPrizeMenu();
    return true;
}

bool offlineDohodLimitAds(MainScript& m) {
    m.OfflineDohodLimit += 1.5f;
    m.store().setFloat("OfflineDohodLimit", m.OfflineDohodLimit);
    m.OfflineDohodToString();
    return true;
}

bool offlineTimeSecondsAds(MainScript& m) {
    m.OfflineTimeSeconds = saturatingAdd(m.OfflineTimeSeconds, 90);
    m.store().setInt("OfflineTimeSeconds", m.OfflineTimeSeconds);
    m.OfflineTimeToString();
    return true;
}

// The doubled offline income goes through the coin prize window, which pays it when closed.
bool doubleOfflineDohod(MainScript& m) {
    if (!open(m.OfflineDohodAnimator)) return false;
    m.store().setString("LastSession", dateTimeText(m.clock().now()));
    m.OfflineDohodAnimator.setBool("Active", false);
    m.OfflineDohodMenu.setActive(false);
    m.MoneyKoef = m.Dohod * 2;
    // The coin prize window owes the doubled amount from here; its flush ends the single one.
    m.DropPendingOffline();
    m.MoneyPrizeVoid();
    return true;
}

bool premAdsDay(MainScript& m) {
    // The day's limit holds for the reward too, not only for the request.
    if (m.PremAdsInt > 4) return false;
    m.PremMoneyPrizeMenuAnimator.setBool("Active", true);
    m.PremPrizeInt = 4;
    m.PremMoneyPrizeText.setText(rewards::gemPrizeText(m, m.PremPrizeInt));
    m.PremMoney = saturatingAdd(m.PremMoney, m.PremPrizeInt);
    m.store().setInt("PremMoney", m.PremMoney);
    saved::increment(m.PremAdsInt);
    m.store().setInt("PremAdsInt", m.PremAdsInt);
    m.PremMoneyDayliText1.setText(fmt::integer(m.PremAdsInt) + " / 5");
    m.PremMoneyDayliText2.setText(fmt::integer(m.PremAdsInt) + " / 5");
    m.flushStore();
    return true;
}

bool doubleMoneyAds(MainScript& m) {
    if (!open(m.DoubleMoneyMenuAnimator)) return false;
    m.DM_Koef = 60;
    m.DoubleMoneyMenuAnimator.setBool("Active", false);
    m.OpenDoubleMoneyPrizeMenu();
    return true;
}

bool boostBuildAds(MainScript& m) {
    m.boostBuildByAd();
    return true;
}

bool tapBoostAds(MainScript& m) {
    m.TapRewardTapBoostAds();
    return true;
}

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
    m.PremMoney = saturatingAdd(m.PremMoney, m.DropPremInt);
    m.store().setInt("PremMoney", m.PremMoney);
    m.Money += m.DropMoneyKoef;
    m.store().setFloat("Money", m.Money);
    m.MoneyVidZnKoef = (m.Money - m.MoneyVidZn) / m.fps;
    m.CostProverkaVoid();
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
    m.store().setInt("FreeSpin", m.FreeSpin);
    return true;
}

constexpr auto kRewardTags = std::to_array<RewardTag>({
    {"BoostBuildAds", boostBuildAds, true},
    {"OfflineDohodLimitAds", offlineDohodLimitAds, true},
    {"OfflineTimeSecondsAds", offlineTimeSecondsAds, true},
    {"DoubleOfflineDohod", doubleOfflineDohod, false},
    {"LvlUpX2", lvlUpX2, false},
    {"TapBoostAds", tapBoostAds, true},
    {"PremAdsDay", premAdsDay, true},
    {"DoubleMoneyAds", doubleMoneyAds, true},
    {"RuletkaForAds", wheelAdSpin, false},
    {"RWM_Ads_PremMoneyTakeVoid", wheelAdTakeGems, true},
    {"RWM_Ads_DoubleMoneyTakeVoid", wheelAdTakeDoubleIncome, true},
    {"RWM_Ads_MoneyTakeVoid", wheelAdTakeCoins, true},
    {"Obmen1", exchangeAdDeal, true},
    {"Ads_AutoTapPredl", adsAutoTapPredl, true},
    {"Ads_TapX3Predl", adsTapX3Predl, true},
    {"Ads_3minDBPredl", ads3minDBPredl, true},
    {"Ads_DropPredl", adsDropPredl, false},
    {"Ads_SpinPrel", adsSpinPrel, true},
});

}  // namespace

void MainScript::AdsReward() {
    for (const RewardTag& r : kRewardTags) {
        if (AdsString != r.tag) continue;
        const uint64_t flushes = store().flushes() + store().failedFlushes();
        const bool applied = r.apply(*this);
        // The player has paid with their time: what the ad granted (or the prize it made owed)
        // reaches storage now, not at some later flush a kill may never see.
        if (store().flushes() + store().failedFlushes() == flushes) flushStore();
        if (applied && r.rewardSound && sound()) RewardSound.play();
        return;
    }
    // A tag that names no reward (or none at all) grants nothing.
}

}  // namespace th
