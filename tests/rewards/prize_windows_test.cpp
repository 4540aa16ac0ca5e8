// The coin prize window: what it shows, that its close pays once, and that a prize whose window
// was open when the game was killed is credited at the next start, exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rewards_support.hpp"

namespace th {
namespace {

using test::startOn;
using test::TestGame;

TEST(PrizeWindows, TheCoinPrizeIsPaidOnceByTheClose) {
    TestGame t({}, test::kRewardsContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.MoneyKoef = 1234;
    g.MoneyPrizeVoid();
    EXPECT_TRUE(g.MoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.MoneyPrizeText.text(), "1.2K");
    EXPECT_EQ(g.RewardSound.plays(), 1u);

    // The wheel was in use: the close opens it again. The level-up window closes with it.
    g.RuletkaActiveBool = true;
    g.LvlUpMenuAnimator.setBool("Active", true);
    const float money = g.Money;
    const uint64_t flushes = t.store.flushes();
    test::tap(t, "MoneyPrizeTakeButton");
    EXPECT_FALSE(g.MoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_FALSE(g.LvlUpMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.Money, money + 1234);
    EXPECT_EQ(t.store.getFloat("Money"), money + 1234);
    EXPECT_EQ(t.store.flushes(), flushes + 1);
    EXPECT_TRUE(g.RuletkaMenuAnimator.getBool("Active")) << "the wheel comes back";
    EXPECT_TRUE(g.routines().running("MoneyTakeAnimVoidIE"));
    EXPECT_EQ(g.CoinsTakeSound.plays(), 1u);

    // A second press before the window is gone pays nothing more.
    g.MoneyPrizeMenuClose();
    EXPECT_EQ(g.Money, money + 1234);
    EXPECT_EQ(g.CoinsTakeSound.plays(), 1u);
}

TEST(PrizeWindows, APrizeOpenWhenTheGameWasKilledIsCreditedOnceAtTheNextStart) {
    struct Way {
        const char* name;
        std::function<void(TestGame&)> open;
    };
    const Way ways[] = {
        {"a day's reward",
         [](TestGame& t) {
             t.g().DailyMenuReward.setActive(true);
             t.invoke("DailyRewardVoid", 2);
         }},
        {"a level-up tripled for gems",
         [](TestGame& t) {
             t.g().PremMoney = 5;
             t.g().LvlUpInt = t.g().IntToLvlUp - 1;
             t.g().LvlTap();
             test::tap(t, "LvlUpX3Button");
         }},
        {"a level-up doubled by an ad",
         [](TestGame& t) {
             t.g().LvlUpInt = t.g().IntToLvlUp - 1;
             t.g().LvlTap();
             test::tap(t, "LvlUpX2Button");
             t.ads.finish();
         }},
        {"offline income doubled by an ad",
         [](TestGame& t) {
             t.g().Dohod = 2500;
             t.g().OfflineDohodMenu.setActive(true);
             t.g().OfflineDohodAnimator.setBool("Active", true);
             t.g().AdsString = "DoubleOfflineDohod";
             t.g().ADS_SC.RewardAdsShow();
             t.ads.finish();
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        KillableStore store;
        float paid = 0, before = 0;
        {
            auto t = startOn(store, 0, true, test::phone());
            w.open(*t);
            ASSERT_TRUE(t->g().MoneyPrizeMenuAnimator.getBool("Active"));
            paid = t->g().MoneyKoef;
            before = t->g().Money;  // no income tick has come yet
            t->advance(3);  // income ticks that no flush keeps
            store.kill();
        }
        {
            auto t = startOn(store, 0);
            EXPECT_EQ(t->g().Money, before + paid);
            EXPECT_FALSE(t->g().MoneyPrizeMenuAnimator.getBool("Active"));
            store.kill();
        }
        auto t = startOn(store, 0);
        EXPECT_EQ(t->g().Money, before + paid) << "credited a second time";
    }
}

TEST(PrizeWindows, AClosedPrizeIsNotCreditedAgainAfterAKill) {
    KillableStore store;
    float money = 0;
    {
        auto t = startOn(store, 0, true);
        t->invoke("DailyRewardVoid", 0);
        t->invoke("MoneyPrizeMenuClose");
        money = t->g().Money;
        store.kill();
    }
    auto t = startOn(store, 0);
    EXPECT_EQ(t->g().Money, money);
}

}  // namespace
}  // namespace th
