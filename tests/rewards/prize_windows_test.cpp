// The coin prize window: what it shows, that its close pays once, and that a prize whose window
// was open when the game was killed is credited at the next start, exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/owed.hpp"
#include "core/saved.hpp"
#include "rewards/spin_wheel_sc.hpp"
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

    // The wheel was in use: the close opens it again. A level-up window under it (this prize
    // came from another window) stays open to pay its own reward.
    g.RuletkaActiveBool = true;
    g.LvlUpMenuAnimator.setBool("Active", true);
    const float money = g.Money;
    const uint64_t flushes = t.store.flushes();
    test::tap(t, "MoneyPrizeTakeButton");
    EXPECT_FALSE(g.MoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active"));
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
             t.g().offline.Dohod = 2500;
             t.g().offline.OfflineDohodMenu.setActive(true);
             t.g().offline.OfflineDohodAnimator.setBool("Active", true);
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
            t->advance(3);          // income ticks that no flush keeps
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
        t->g().DailyMenuReward.setActive(true);
        t->invoke("DailyRewardVoid", 0);
        ASSERT_TRUE(t->g().MoneyPrizeMenuAnimator.getBool("Active"));
        t->invoke("MoneyPrizeMenuClose");
        money = t->g().Money;
        store.kill();
    }
    auto t = startOn(store, 0);
    EXPECT_EQ(t->g().Money, money);
}

// Runs the two-minute offer cycle until it has offered a drop, which fills the drop's amounts.
void passADropOffer(TestGame& t) {
    for (int i = 0; i < 40 && t.g().DropMoneyKoef == 0; ++i) t.advance(120);
    ASSERT_GT(t.g().DropMoneyKoef, 0) << "the cycle offered no drop";
}

// The next spin of the open wheel, for a free spin, lands on `sector`.
void spinTo(TestGame& t, int32_t sector) {
    MainScript& g = t.g();
    g.FreeSpin = 1;
    g.RuletkaRandom = -1;
    for (uint64_t seed = 1;; ++seed) {
        Random r(seed);
        if (r.range(0, SpinWheelSC::kSectors) != sector) continue;
        g.random().seed(seed);
        break;
    }
    test::tap(t, "RuletkaButton");
    test::tap(t, "FreeSpinButton");
    t.advance(4.5);
    ASSERT_EQ(g.RuletkaRandom, sector);
}

// Whatever the offer cycle draws while a window is open (the drop once wrote the shared pending
// amounts), the window pays what it shows, once, and a game killed with it open credits the
// same at the next start.
TEST(PrizeWindows, EachWindowPaysWhatItShowsWhileOffersComeAndGo) {
    struct Way {
        const char* name;
        std::function<void(TestGame&)> open;
        const char* shownLabel;
        const char* takeButton;
        bool gems;
        bool keptByAKill;  // the wheel's gem face is lost with the game, as its seconds are
    };
    const Way ways[] = {
        {"coin prize of a day",
         [](TestGame& t) {
             t.g().DailyMenuReward.setActive(true);
             t.invoke("DailyRewardVoid", 5);
         },
         "MoneyPrizeText", "MoneyPrizeTakeButton", false, true},
        {"gem prize of a day",
         [](TestGame& t) {
             t.g().DailyMenuReward.setActive(true);
             t.invoke("DailyRewardVoid", 6);
         },
         "PremMoneyPrizeText", "PremMoneyPrizeTakeButton", true, true},
        {"level-up",
         [](TestGame& t) {
             t.g().LvlUpInt = t.g().IntToLvlUp - 1;
             t.g().LvlTap();
         },
         "LvlUpCost_Text", "LvlUpCloseButton", false, true},
        {"wheel win, coins", [](TestGame& t) { spinTo(t, 1); }, "RWM_MoneyPrizeText", "RWM_MoneyTakeButton", false,
         true},
        {"wheel win, gems", [](TestGame& t) { spinTo(t, 2); }, "RWM_PremMoneyPrize_Text", "RWM_PremMoneyTakeButton",
         true, false},
    };
    for (const Way& w : ways) {
        for (bool kill : {false, true}) {
            if (kill && !w.keptByAKill) continue;
            SCOPED_TRACE(testing::Message() << w.name << (kill ? ", killed" : ", taken"));
            KillableStore store;
            float money = 0, shownCoins = 0;
            int32_t prem = 0, shownGems = 0;
            {
                auto t = startOn(store, 0, true, test::phone());
                t->fps = 5;  // minutes of offers; the routines run at their exact times anyway
                MainScript& g = t->g();
                g.FixedMoney = 0;  // no income: every coin counted comes from the window
                money = g.Money;
                prem = g.PremMoney;
                w.open(*t);
                // The amount each window shows: gems lead their text ("45 Gems Rewarded"), coins
                // are the pending prize at opening, shown in the label checked below.
                if (w.gems) shownGems = std::stoi(t->text(w.shownLabel));
                else shownCoins = g.MoneyKoef;
                const std::string shown = t->text(w.shownLabel);
                passADropOffer(*t);
                EXPECT_EQ(t->text(w.shownLabel), shown);
                if (kill) {
                    store.kill();
                } else {
                    test::tap(*t, w.takeButton);
                    // A second tap is refused, and the operation called again pays nothing.
                    std::string why;
                    EXPECT_FALSE(t->app->tap(t->node(w.takeButton), why));
                    t->invoke(t->scene().button(t->node(w.takeButton))->click);
                    if (w.gems) EXPECT_EQ(g.PremMoney, prem + shownGems);
                    else EXPECT_EQ(g.Money, money + shownCoins);
                    continue;
                }
            }
            auto t = startOn(store, 0);
            if (w.gems) EXPECT_EQ(t->g().PremMoney, prem + shownGems);
            else EXPECT_EQ(t->g().Money, money + shownCoins);
        }
    }
}

// The drop pays what its panel showed, even when a wheel prize and a level-up come between.
TEST(PrizeWindows, TheDropPaysWhatItsPanelShows) {
    KillableStore store;
    auto t = startOn(store, 0, true, test::phone());
    t->fps = 5;
    MainScript& g = t->g();
    for (int s = 0; s < 40 * 120 && !(g.AdsPredlAnimator.getBool("Active") && g.AdsRandom == 3); ++s) t->advance(1);
    ASSERT_TRUE(g.AdsPredlAnimator.getBool("Active") && g.AdsRandom == 3) << "the cycle offered no drop";
    const int32_t gems = std::stoi(g.DropBoxTextAlmaz.text());
    const float coins = g.DropMoneyKoef;

    spinTo(*t, 11);  // 6 gems, which the drop once paid instead of its own
    test::tap(*t, "RWM_PremMoneyTakeButton");
    test::tap(*t, "RuletkaCloseButton");
    g.LvlUpInt = g.IntToLvlUp - 1;
    g.LvlTap();
    test::tap(*t, "LvlUpCloseButton");
    if (t->ads.onScreen()) t->ads.finish();  // the interstitial the closes may have brought
    ASSERT_TRUE(g.AdsPredlAnimator.getBool("Active")) << "still within the offer's 30 seconds";

    const float money = g.Money;
    const int32_t prem = g.PremMoney;
    test::tap(*t, "AdsPredlAnimator");
    test::tap(*t, "AdsPredlWatch_3");
    ASSERT_TRUE(t->ads.finish());
    EXPECT_EQ(g.PremMoney, prem + gems);
    EXPECT_EQ(g.Money, money + coins);
}

// Two windows that each show an amount: the level-up window's reward, then the offline window
// over it, doubled by an ad into the coin prize window. Each pays its own, once, whether the
// player takes both or the game is killed (paused first or not) and the next start credits them.
TEST(PrizeWindows, TwoWindowsShowingAmountsArePaidEachOnce) {
    enum class End { TakeBoth, KillAtOnce, PauseThenKill };
    for (End end : {End::TakeBoth, End::KillAtOnce, End::PauseThenKill}) {
        SCOPED_TRACE(end == End::TakeBoth     ? "both taken"
                     : end == End::KillAtOnce ? "killed at once"
                                              : "paused, then killed");
        KillableStore store;
        float money = 0;
        {
            auto t = startOn(store, 0, true, test::phone());
            MainScript& g = t->g();
            g.FixedMoney = 1000;  // the level-up pays (100 x 120 + 1000 x 60) / 2
            t->advance(1.5);      // an income tick records the moment of play
            g.LvlUpInt = g.IntToLvlUp - 1;
            g.LvlTap();
            ASSERT_EQ(g.LvlUpCost_Text.text(), "36.0K");
            // Away five minutes with the level-up window open: the offline window opens over it.
            t->app->focus(false);
            t->app->pause(true);
            t->clock.advance(300);
            t->app->pause(false);
            t->app->focus(true);
            ASSERT_EQ(g.offline.OfflineIncomeText.text(), "30.0K");
            test::tap(*t, "OfflineDohodX2Button");
            t->ads.finish();
            ASSERT_EQ(g.MoneyPrizeText.text(), "60.0K");
            money = g.Money;
            if (end == End::TakeBoth) {
                test::tap(*t, "MoneyPrizeTakeButton");
                EXPECT_EQ(g.Money, money + 60000);
                EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active")) << "the level-up window still shows its reward";
                EXPECT_EQ(g.LvlUpCost_Text.text(), "36.0K");
                test::tap(*t, "LvlUpCloseButton");
                EXPECT_EQ(g.Money, money + 96000);
                for (const owed::Record& r : owed::kRecords) EXPECT_FALSE(store.has(r.key)) << r.key;
                continue;
            }
            if (end == End::PauseThenKill) t->app->pause(true);
            store.kill();
            money = saved::getFloat(store, "Money", 600);
        }
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "next start" : "the start after");
            auto t = startOn(store, 0, true);
            EXPECT_EQ(t->g().Money, money + (start == 0 ? 96000 : 0));
            if (start == 0) {
                EXPECT_EQ(t->text("Nehvatka_Text"), "Restored from your last visit: +96.0K coins");
            }
            t->app->pause(true);
            store.kill();
            money = saved::getFloat(store, "Money", 600);
        }
    }
}

}  // namespace
}  // namespace th
