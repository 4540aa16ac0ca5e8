// Double income: the window's three offers, the prize window that adds the seconds, and the
// timer text.
#include <gtest/gtest.h>

#include <string>

#include "rewards_support.hpp"

namespace th {
namespace {

using test::startOn;
using test::TestGame;

// DoubleTimeToString writes DoubleTime as hours, minutes and seconds padded to two digits, and
// lets the hours grow past a day and past two digits: 90061 is 25 * 3600 + 61, so it reads
// 25:01:01 and not 01:01:01. The seconds are set directly and the method is called by hand, so no
// game time passes between the two.
TEST(DoubleIncome, TheTimerTextDoesNotWrapTheHours) {
    const struct {
        int32_t seconds;
        const char* text;
    } rows[] = {{0, "00:00:00"},    {70, "00:01:10"},    {300, "00:05:00"},
                {3599, "00:59:59"}, {90061, "25:01:01"}, {360000, "100:00:00"}};
    TestGame t({}, test::kRewardsContent);
    t.startPastTutorial();
    for (const auto& r : rows) {
        t.g().DoubleTime = r.seconds;
        t.g().DoubleTimeToString();
        EXPECT_EQ(t.g().DoubleTimeText.text(), r.text) << r.seconds;
    }
}

// The store outlives the first game so that the second one can show the used offer is remembered.
// FreeDM is left unset, which counts as one free offer left. The 10 stored seconds tell adding
// from replacing: a prize that overwrote the timer would leave 60, not 70.
TEST(DoubleIncome, TheFreeOfferIsOncePerInstallation) {
    MemoryStore store;
    store.setInt("DoubleTime", 10);
    store.setFloat("FixedMoney", 5);
    {
        auto t = startOn(store, 0, true);
        MainScript& g = t->g();
        test::tap(*t, "x2Button");
        EXPECT_TRUE(g.DoubleMoneyMenuAnimator.getBool("Active"));
        EXPECT_TRUE(t->active("FreeDMPanel"));
        // The arrow shows once the window has opened.
        EXPECT_FALSE(t->active("StrelkaDoubleMenu"));
        t->advance(0.6);
        EXPECT_TRUE(t->active("StrelkaDoubleMenu"));
        EXPECT_FALSE(g.routines().running("StrelkaDoubleMenuIE"));

        // The press spends the offer in memory and in the store at once, but only opens the prize
        // window; the 60 seconds reach DoubleTime when that window is taken.
        test::tap(*t, "DoubleMoneyFreeButton");
        EXPECT_EQ(g.FreeDM, 0);
        EXPECT_EQ(store.getInt("FreeDM"), 0);
        EXPECT_FALSE(t->active("FreeDMPanel"));
        EXPECT_FALSE(g.DoubleMoneyMenuAnimator.getBool("Active"));
        EXPECT_TRUE(g.DoubleMoneyPrizeMenuAnimator.getBool("Active"));
        EXPECT_EQ(g.DoubleMoneyPrizeText.text(), "Extra 2x Boost\nFor 60 Seconds");

        // 10 seconds were left, and no tick has come since the loading screen.
        ASSERT_EQ(g.DoubleTime, 10);
        test::tap(*t, "DoubleMoneyPrizeTakeButton");
        EXPECT_EQ(g.DoubleTime, 70);
        EXPECT_EQ(store.getInt("DoubleTime"), 70);
        EXPECT_EQ(g.DoubleTimeText.text(), "00:01:10");
        EXPECT_TRUE(t->active("TimeDmPanel"));
        EXPECT_TRUE(t->active("x2DmPanel"));
        EXPECT_FALSE(t->active("x1DmPanel"));
        // The multiplier applies to the shown income while the timer has seconds left: the stored
        // 5 times 2 gives 10 / sec.
        EXPECT_EQ(g.FixedMoneyKoef, 2);
        EXPECT_EQ(g.FixedMoney_Text.text(), "10 / sec");
        // A second press before the window is gone adds nothing.
        g.DoubleMoneyPrizeMenuClose();
        EXPECT_EQ(g.DoubleTime, 70);

        test::tap(*t, "x2Button");
        EXPECT_FALSE(t->active("FreeDMPanel"));
        EXPECT_FALSE(g.routines().running("StrelkaDoubleMenuIE"));
        test::tap(*t, "DoubleMoneyCloseButton");
        EXPECT_FALSE(g.DoubleMoneyMenuAnimator.getBool("Active"));
    }
    auto t = startOn(store, 0, true);
    test::takeCalendar(*t);  // the first day's reward, which the second start offers
    test::tap(*t, "x2Button");
    EXPECT_FALSE(t->active("FreeDMPanel"));
}

// The two rows sit on either side of the price: 5 gems leave 0, while 4 are one short, so they
// stay, the offer window stays open and a notice appears.
TEST(DoubleIncome, FiveGemsBuySixtySeconds) {
    const struct {
        int32_t gems;
        bool bought;
    } rows[] = {{5, true}, {4, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.gems);
        // This store loses unflushed writes when killed, so a balance of 0 read after the kill
        // proves that the purchase itself flushed.
        KillableStore store;
        store.setInt("PremMoney", r.gems);
        auto t = startOn(store, 0, true);
        MainScript& g = t->g();
        test::tap(*t, "x2Button");
        test::tap(*t, "DoubleMoneyPremButton");
        EXPECT_EQ(g.PremMoney, r.bought ? 0 : r.gems);
        EXPECT_EQ(g.DoubleMoneyPrizeMenuAnimator.getBool("Active"), r.bought);
        EXPECT_EQ(g.DoubleMoneyMenuAnimator.getBool("Active"), !r.bought);
        EXPECT_EQ(g.Nehvatka_Text.text(), r.bought ? "" : "Not enough gems");
        if (r.bought) {
            EXPECT_EQ(g.PremMoneyText.text(), "0");
            store.kill();  // the purchase was flushed
            EXPECT_EQ(store.getInt("PremMoney"), 0);
        }
    }
}

TEST(DoubleIncome, AnAdBuysSixtySecondsAndTheCloseReopensTheWheel) {
    auto t = std::make_unique<TestGame>(test::phone(), test::kRewardsContent);
    t->startPastTutorial();
    MainScript& g = t->g();
    test::tap(*t, "x2Button");
    test::tap(*t, "DoubleMoneyAdsButton");
    ASSERT_EQ(t->ads.onScreen(), AdType::RewardedVideo);
    EXPECT_EQ(g.AdsString, "DoubleMoneyAds");
    // Counted with the ad already up, so the first extra sound comes from the finished ad and the
    // second from taking the prize.
    const uint32_t sounds = g.RewardSound.plays();
    t->ads.finish();
    EXPECT_FALSE(g.DoubleMoneyMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.DoubleMoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.DM_Koef, 60);
    EXPECT_EQ(g.DoubleMoneyPrizeText.text(), "Extra 2x Boost\nFor 60 Seconds");
    EXPECT_EQ(g.RewardSound.plays(), sounds + 1);

    // Set by hand in place of a real spin: with this flag up, closing the prize window raises the
    // wheel's window again.
    g.RuletkaActiveBool = true;
    test::tap(*t, "DoubleMoneyPrizeTakeButton");
    EXPECT_EQ(g.DoubleTime, 60);
    EXPECT_TRUE(g.RuletkaMenuAnimator.getBool("Active")) << "the wheel comes back";
    EXPECT_EQ(g.RewardSound.plays(), sounds + 2);
}

}  // namespace
}  // namespace th
