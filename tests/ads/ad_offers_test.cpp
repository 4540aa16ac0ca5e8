// The ad offer on the real game: the two-minute cycle of its button, the draw of the offer, the
// drop's amounts, and the bonus each offer's ad grants.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/support.hpp"

namespace th {
namespace {

using test::PastTutorial;

bool offering(MainScript& g) { return g.AdsPredlAnimator.getBool("Active"); }
bool cycling(MainScript& g) { return g.routines().running("AdsPredlogIe"); }

// Exactly the panel and the icon of `index` are shown.
void expectShows(PastTutorial& a, int32_t index) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    MainScript& g = a.g();
    ASSERT_EQ(g.AdsPredlBox.size(), 5u);
    ASSERT_EQ(g.AdsPredlIconsBox.size(), 5u);
    for (int32_t k = 0; k < 5; ++k) {
        // Panels and icons are looked up by node name, so leftovers of an earlier offer are caught
        // as well.
        EXPECT_EQ(a.t.active("AdsPredlPanel_" + std::to_string(k)), k == index) << k;
        EXPECT_EQ(a.t.active("AdsPredlIcon_" + std::to_string(k)), k == index) << k;
    }
}

// Times are checked 0.1 s either side of each edge: shown at 90 s, hidden at 120 s, shown again at
// 210 s.
TEST(AdOffers, TheButtonComesEveryTwoMinutesForThirtySecondsUntilTheWindowOpens) {
    PastTutorial a;
    MainScript& g = a.g();
    ASSERT_TRUE(cycling(g)) << "started with the saved game";
    // The cycle already runs, so starting it again must not leave two routines side by side.
    g.StartAdsPredlog();
    EXPECT_EQ(g.routines().count("AdsPredlogIe"), 1u);

    a.t.advance(89.9);
    EXPECT_FALSE(offering(g));
    a.t.advance(0.2);
    ASSERT_TRUE(offering(g));
    const int32_t first = g.AdsRandom;
    // The drawn offer is saved by the time its button appears.
    EXPECT_EQ(a.t.store.getInt("AdsRandom"), first);
    expectShows(a, first);
    // 90.1 + 29.8 = 119.9 s, just before the button goes away.
    a.t.advance(29.8);
    EXPECT_TRUE(offering(g));
    a.t.advance(0.2);
    EXPECT_FALSE(offering(g));
    a.t.advance(89.8);
    EXPECT_FALSE(offering(g));
    a.t.advance(0.2);
    ASSERT_TRUE(offering(g));
    // No tap bonus runs here, so the second draw must differ from the first.
    EXPECT_NE(g.AdsRandom, first);
    expectShows(a, g.AdsRandom);

    // Opened within its 30 s: the cycle stops, so the button stays away while the window is open.
    const uint32_t rewardSounds = g.RewardSound.plays();
    a.tap("AdsPredlAnimator");
    EXPECT_FALSE(offering(g));
    EXPECT_TRUE(g.AdsPredlMenuAnimator.getBool("Active"));
    EXPECT_FALSE(cycling(g));
    EXPECT_EQ(g.RewardSound.plays(), rewardSounds + 1);
    // 400 s would hold more than three full cycles of 120 s if the routine were still going.
    a.t.advance(400);
    EXPECT_FALSE(offering(g));

    // "No, thanks" closes it and the next offer comes 90 s later.
    const uint32_t taps = g.TapSound.plays();
    a.tap("AdsOtmenaButton");
    EXPECT_FALSE(g.AdsPredlMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.TapSound.plays(), taps + 1);
    // The 90 s count from the closing of the window, not from where the stopped cycle had got to.
    a.t.advance(89.9);
    EXPECT_FALSE(offering(g));
    a.t.advance(0.2);
    EXPECT_TRUE(offering(g));
}

TEST(AdOffers, TheDrawNeverRepeatsAndLeavesOutTheTapOffersWhileATapBonusRuns) {
    struct Case {
        const char* name;
        bool autoTap, tapBoost;
        // Offers 0 and 1 are the auto-tap and the tripled tap, so a draw that leaves them out
        // starts at 2.
        int32_t lowest;
    };
    const Case cases[] = {
        {"no bonus", false, false, 0},
        {"auto-tap", true, false, 2},
        {"triple tap", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PastTutorial a;
        MainScript& g = a.g();
        g.AutoTapBool = c.autoTap;
        g.TapBoostBool = c.tapBoost;
        // A saved value marks that an offer was made before; without the key the draw counts as
        // the installation's first, as the end of this test shows.
        a.t.store.setInt("AdsRandom", 0);
        std::set<int32_t> seen;
        bool repeated = false;
        for (int i = 0; i < 300; ++i) {
            const int32_t previous = g.AdsRandom;
            const int32_t r = g.ChooseAdsPredl();
            ASSERT_GE(r, c.lowest);
            ASSERT_LT(r, 5);
            if (c.lowest == 0) {
                ASSERT_NE(r, previous);
            }
            repeated = repeated || r == previous;
            seen.insert(r);
            // The draw is written back by the test, so the next round compares against it.
            g.AdsRandom = r;
        }
        // Five offers without a bonus, 5 - 2 = 3 with one.
        EXPECT_EQ(seen.size(), static_cast<size_t>(5 - c.lowest)) << "every allowed offer comes up";
        EXPECT_EQ(repeated, c.lowest != 0) << "while a tap bonus runs the last offer may come again";
    }

    // The first offer of an installation may be any, even a tap offer while a tap bonus runs.
    PastTutorial fresh;
    // With the key gone, all five offers must turn up although the auto-tap flag is on.
    fresh.t.store.remove("AdsRandom");
    fresh.g().AutoTapBool = true;
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) seen.insert(fresh.g().ChooseAdsPredl());
    EXPECT_EQ(seen.size(), 5u);
}

TEST(AdOffers, TheDropIsFixedWhenOffered) {
    struct Case {
        float tapCost;
        int32_t tapFactor;
        float income;
        int32_t incomeFactor;
        // A half-open range fits both the random first case and the computed ones: 205000 + 20999
        // = 225999 stays below 226000.
        float coinsAtLeast, coinsBelow;  // [at least, below)
        const char* textPrefix;
    };
    // Without income the last row is the tap part alone: 10000000 x 1 x 120 = 1.2e9.
    const Case cases[] = {
        // 12000 is below the first exchange rate (205000): that rate plus 15000 to 20999.
        {100, 1, 0, 1, 220000, 226000, "22"},
        // 5000 x 3 x 120 + 2000 x 2 x 60.
        {5000, 3, 2000, 2, 2040000, 2040000.5f, "2.0M"},
        {10000000, 1, 0, 1, 1.2e9f, 1.3e9f, "1.2B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textPrefix);
        PastTutorial a;
        MainScript& g = a.g();
        g.TapCost = c.tapCost;
        g.TapCostAdsInd = c.tapFactor;
        g.FixedMoney = c.income;
        g.FixedMoneyKoef = c.incomeFactor;
        g.FillDropPredl();
        EXPECT_GE(g.DropPremInt, 4);
        EXPECT_LE(g.DropPremInt, 6);
        EXPECT_EQ(g.DropBoxTextAlmaz.text(), std::to_string(g.DropPremInt));
        EXPECT_GE(g.DropMoneyKoef, c.coinsAtLeast);
        EXPECT_LT(g.DropMoneyKoef, c.coinsBelow);
        // rfind from position 0 matches only at the start, so this tests the prefix.
        EXPECT_EQ(g.DropBoxTextMoney.text().rfind(c.textPrefix, 0), 0u) << g.DropBoxTextMoney.text();
        EXPECT_NE(g.DropBoxTextMoney.text().back(), '0') << "always a letter";

        // The economy grows before the ad ends: the drop still pays what was offered.
        const float coins = g.DropMoneyKoef;
        const int32_t gems = g.DropPremInt;
        const float money = g.Money;
        const int32_t prem = g.PremMoney;
        // Amounts worked out again at payout would now come out different, so the equalities below
        // would fail.
        g.TapCost *= 10;
        g.FixedMoney += 1000;
        // The window is set up by hand with offer 3, the drop, so no cycle has to run and draw it.
        g.AdsRandom = 3;
        g.AdsPredlMenuAnimator.setBool("Active", true);
        g.AdsPredlBox[3].setActive(true);
        a.tap("AdsPredlWatch_3");
        ASSERT_TRUE(a.t.ads.finish());
        EXPECT_EQ(g.Money, money + coins);
        EXPECT_EQ(g.PremMoney, prem + gems);
        EXPECT_EQ(a.t.store.getInt("PremMoney"), g.PremMoney);
        EXPECT_EQ(a.t.store.getFloat("Money"), g.Money);
    }
}

// Runs the whole path for each offer: open the window, watch the ad, then check that its own bonus
// came and none of the others.
TEST(AdOffers, EachOfferGrantsItsBonusClosesTheWindowAndRestartsTheCycle) {
    for (int32_t k = 0; k < 5; ++k) {
        SCOPED_TRACE("offer " + std::to_string(k));
        PastTutorial a;
        MainScript& g = a.g();
        const int32_t spins = g.FreeSpin;
        const int32_t prem = g.PremMoney;
        // The drop's amounts must be filled in before its ad, since the payout uses what was
        // offered.
        if (k == 3) g.FillDropPredl();
        g.AdsRandom = k;
        // Stands in for the draw, which would otherwise show the panel holding this offer's watch
        // button.
        g.AdsPredlBox[static_cast<size_t>(k)].setActive(true);
        g.AdsPredlAnimator.setBool("Active", true);  // offered, as the cycle does
        a.tap("AdsPredlAnimator");
        // Counted after the window opens, because opening it plays the reward sound too.
        const uint32_t rewardSounds = g.RewardSound.plays();
        const uint32_t coinSounds = g.CoinsTakeSound.plays();
        a.tap("AdsPredlWatch_" + std::to_string(k));
        ASSERT_TRUE(a.t.ads.finish());

        EXPECT_FALSE(g.AdsPredlMenuAnimator.getBool("Active"));
        // Opening stopped the cycle; the reward must start it again, and only once.
        EXPECT_EQ(g.routines().count("AdsPredlogIe"), 1u);
        // The drop plays the coin sound in place of the reward sound.
        EXPECT_EQ(g.RewardSound.plays(), rewardSounds + (k == 3 ? 0 : 1));
        EXPECT_EQ(g.CoinsTakeSound.plays(), coinSounds + (k == 3 ? 1 : 0));
        EXPECT_EQ(g.routines().running("AutoTap"), k == 0);
        // The reward adds 60 s to an empty stock, and the tapper takes off its first second only
        // after eight taps.
        EXPECT_EQ(g.zDADTF, k == 0 ? 60 : 0);
        EXPECT_EQ(g.routines().running("TapBoostAdsIE"), k == 1);
        EXPECT_EQ(g.DoubleMoneyPrizeMenuAnimator.getBool("Active"), k == 2);
        if (k == 2) {
            EXPECT_EQ(g.DoubleMoneyPrizeText.text(), "Extra 2x Boost\nFor 180 Seconds");
        }
        EXPECT_EQ(g.PremMoney > prem, k == 3);
        EXPECT_EQ(g.FreeSpin, spins + (k == 4 ? 3 : 0));
        if (k == 4) {
            // The three spins must be in the store too, not only in memory.
            EXPECT_EQ(a.t.store.getInt("FreeSpin"), g.FreeSpin);
        }
    }
}

}  // namespace
}  // namespace th
