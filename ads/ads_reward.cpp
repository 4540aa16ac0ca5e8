// The effect of every reward tag: the one place that turns a watched rewarded video into the
// reward its request named. A tag is one row of the table and, where it needs more than a line,
// one function beside it.
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/clock.hpp"
#include "platform/formats.hpp"
#include "rewards/prize_texts.hpp"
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

void offlineDohodLimitAds(MainScript& m) {
    m.OfflineDohodLimit += 1.5f;
    m.store().setFloat("OfflineDohodLimit", m.OfflineDohodLimit);
    m.OfflineDohodToString();
}

void offlineTimeSecondsAds(MainScript& m) {
    // Held below the int's top: an edited save must not overflow the limit.
    if (m.OfflineTimeSeconds <= std::numeric_limits<int32_t>::max() - 90) m.OfflineTimeSeconds += 90;
    m.store().setInt("OfflineTimeSeconds", m.OfflineTimeSeconds);
    m.OfflineTimeToString();
}

// The doubled offline income goes through the coin prize window, which pays it when closed.
void doubleOfflineDohod(MainScript& m) {
    m.store().setString("LastSession", dateTimeText(m.clock().now()));
    m.OfflineDohodAnimator.setBool("Active", false);
    m.OfflineDohodMenu.setActive(false);
    m.MoneyKoef = m.Dohod * 2;
    m.MoneyPrizeVoid();
}

void premAdsDay(MainScript& m) {
    m.PremMoneyPrizeMenuAnimator.setBool("Active", true);
    m.PremPrizeInt = 4;
    m.PremMoneyPrizeText.setText(rewards::gemPrizeText(m, m.PremPrizeInt));
    rewards::addClamped(m.PremMoney, m.PremPrizeInt);
    m.store().setInt("PremMoney", m.PremMoney);
    saved::increment(m.PremAdsInt);
    m.store().setInt("PremAdsInt", m.PremAdsInt);
    m.PremMoneyDayliText1.setText(fmt::integer(m.PremAdsInt) + " / 5");
    m.PremMoneyDayliText2.setText(fmt::integer(m.PremAdsInt) + " / 5");
    m.flushStore();
}

void doubleMoneyAds(MainScript& m) {
    m.DM_Koef = 60;
    m.DoubleMoneyMenuAnimator.setBool("Active", false);
    m.OpenDoubleMoneyPrizeMenu();
}

void boostBuildAds(MainScript& m) { m.boostBuildByAd(); }

void tapBoostAds(MainScript& m) { m.TapRewardTapBoostAds(); }

// ----- the bonuses of the ad offer: each closes the offer window and starts the next cycle

void closeAdsPredl(MainScript& m) {
    m.AdsPredlMenuAnimator.setBool("Active", false);
    m.StartAdsPredlog();
}

void adsAutoTapPredl(MainScript& m) {
    closeAdsPredl(m);
    m.TapRewardAutoTap();
}

void adsTapX3Predl(MainScript& m) {
    closeAdsPredl(m);
    m.TapRewardTapX3();
}

void ads3minDBPredl(MainScript& m) {
    m.DM_Koef = 180;
    m.OpenDoubleMoneyPrizeMenu();
    closeAdsPredl(m);
}

// Pays what MoneyKoef and PremPrizeInt hold now: the amounts fixed when the offer was made,
// unless another prize has been offered since.
void adsDropPredl(MainScript& m) {
    closeAdsPredl(m);
    rewards::addClamped(m.PremMoney, m.PremPrizeInt);
    m.store().setInt("PremMoney", m.PremMoney);
    m.Money += m.MoneyKoef;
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
}

void adsSpinPrel(MainScript& m) {
    closeAdsPredl(m);
    rewards::addClamped(m.FreeSpin, 3);
    m.store().setInt("FreeSpin", m.FreeSpin);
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
        r.apply(*this);
        // The player has paid with their time: what the ad granted (or the prize it made owed)
        // reaches storage now, not at some later flush a kill may never see.
        if (store().flushes() + store().failedFlushes() == flushes) flushStore();
        if (r.rewardSound && sound()) RewardSound.play();
        return;
    }
    // A tag that names no reward (or none at all) grants nothing.
}

}  // namespace th
