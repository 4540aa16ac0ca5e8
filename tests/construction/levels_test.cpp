// Level progression on the real game: points, thresholds, the reward and its three ways out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/display.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");

// Builds one point at a time until the level changes; returns the points it took.
int tapUntilLevelUp(MainScript& g) {
    int lvl = g.Lvl;
    int taps = 0;
    // The cap ends the loop if the level never changes; the caller then gets 1000, which matches
    // none of the expected thresholds.
    while (g.Lvl == lvl && taps < 1000) {
        g.LvlTap();
        ++taps;
    }
    return taps;
}

// Presses a window button by its node name, as the player does.
TEST(Levels, PointsEqualToTheThresholdLevelUp) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    ASSERT_EQ(g.IntToLvlUp, 50);
    // Two points short of 50, so the first tap stops just below the threshold and the second lands
    // exactly on it.
    g.LvlUpInt = 48;

    g.LvlTap();
    EXPECT_EQ(g.Lvl, 1);
    EXPECT_EQ(g.LvlUpInt, 49);
    EXPECT_EQ(t.store.getInt("LvlUpInt"), 49);
    EXPECT_EQ(g.LvlSlider.value(), 49.0f);
    EXPECT_FALSE(g.LvlUpMenuAnimator.getBool("Active"));

    uint64_t flushes = t.store.flushes();
    uint32_t fanfares = g.RewardSound.plays();
    g.LvlTap();  // 50 of 50
    EXPECT_EQ(g.Lvl, 2);
    EXPECT_EQ(g.LvlText.text(), "2");
    EXPECT_EQ(t.store.getInt("Lvl"), 2);
    EXPECT_EQ(g.LvlUpInt, 0);
    EXPECT_EQ(t.store.getInt("LvlUpInt"), 0);
    // A level-up also ends the tutorial by setting its progress to 50, in memory and in the store.
    EXPECT_EQ(g.ObuchClick, 50);
    EXPECT_EQ(t.store.getInt("ObuchClick"), 50);
    // The slider's range has to follow the new threshold, or the next level's points would be
    // drawn against the old one.
    EXPECT_EQ(g.LvlSlider.max(), static_cast<float>(g.IntToLvlUp));
    EXPECT_EQ(g.LvlSlider.value(), 0.0f);
    // The new level, points and tutorial progress reach the store with a single flush.
    EXPECT_EQ(t.store.flushes(), flushes + 1);
    EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.RewardSound.plays(), fanfares + 1);
}

TEST(Levels, ThresholdsGrowFrom45UntilTheTutorialIsFinished) {
    struct Row {
        const char* what;
        int32_t obuchClick;  // saved tutorial progress at start
        std::vector<int> thresholds;
    };
    // The expected values grow by 6 percent with the fraction dropped. Unfinished, the growth
    // starts from 45: 45 x 1.06 = 47.7 gives 47, then 49.82 gives 49. Finished, it starts from the
    // threshold of 50: 53, then 56.18 gives 56.
    const Row rows[] = {
        {"tutorial unfinished", 0, {47, 49, 51, 54, 57, 60, 63, 66, 69, 73}},
        {"tutorial finished", 50, {53, 56, 59}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestGame t({}, kContent);
        t.store.setInt("ObuchClick", row.obuchClick);
        t.startPlaying();
        // The first level takes 50 points in both rows, because a recalculated threshold applies
        // from the next level on.
        int needed = 50;  // the first-run threshold
        for (int expected : row.thresholds) {
            EXPECT_EQ(tapUntilLevelUp(t.g()), needed);
            EXPECT_EQ(t.g().IntToLvlUp, expected);
            EXPECT_EQ(t.store.getInt("IntToLvlUp"), expected);
            needed = expected;
        }
    }
}

TEST(Levels, AnUnfinishedTutorialRestartsTheGrowthFrom45EachTime) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    // Ordinary growth from 70 would give 74, so a result of 47 can only come from the restart at
    // 45.
    g.IntToLvlUp = 70;
    for (int i = 0; i < 2; ++i) {
        // The level-up sets this progress to 50, so it is put back in each pass to make the
        // tutorial count as unfinished again.
        g.ObuchClick = 3;
        g.LvlUpInt = g.IntToLvlUp - 1;
        g.LvlTap();
        EXPECT_EQ(g.IntToLvlUp, 47);
    }
}

TEST(Levels, RewardAndItsText) {
    // The reward is 60 x TapCost x TapCostAdsInd plus 30 x FixedMoney x FixedMoneyKoef. With 1000,
    // 1, 10000 and 2 that is 60,000 + 600,000 = 660,000. A sum below 20,000 is replaced by a
    // random draw.
    struct Row {
        float tapCost;
        int32_t tapInd;
        float fixedMoney;
        int32_t fixedKoef;
        float reward;  // 0: drawn at random
        const char* text;
    };
    // No whole-number inputs give 20000, 999999 or 1000000 (the sum is a multiple of 30); these
    // incomes make the float sum round onto them.
    const Row rows[] = {
        {100, 1, 0, 1, 0, nullptr},            // 6000 is below the floor
        {100, 2, 266, 1, 0, nullptr},          // 19980
        {0, 1, 666.6667f, 1, 20000, "20.0K"},  // the floor itself stays
        {1000, 1, 10000, 2, 660000, "660.0K"},
        {15000, 1, 3333.3f, 1, 999999, "1000.0K"},
        {15000, 1, 3333.3333f, 1, 1000000, "1.0M"},
        {0, 1, 40000000, 2, 2400000000.0f, "2400.0M"},  // no "B" form here
    };
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "TapCost " << row.tapCost << " x" << row.tapInd << ", income "
                                        << row.fixedMoney << " x" << row.fixedKoef);
        g.TapCost = row.tapCost;
        g.TapCostAdsInd = row.tapInd;
        g.FixedMoney = row.fixedMoney;
        g.FixedMoneyKoef = row.fixedKoef;
        // One point below whatever threshold is now in force, so the next tap levels up in each
        // row although the rows share one game.
        g.LvlUpInt = g.IntToLvlUp - 1;
        g.LvlTap();
        if (row.text) {
            EXPECT_EQ(g.MoneyKoef, row.reward);
            EXPECT_EQ(g.LvlUpCost_Text.text(), row.text);
        } else {
            // The draw gives whole coins from 15,000 to 20,999, so it can end up above the 20,000
            // floor; the cast to an integer and back shows that there is no fraction.
            EXPECT_GE(g.MoneyKoef, 15000.0f);
            EXPECT_LE(g.MoneyKoef, 20999.0f);
            EXPECT_EQ(g.MoneyKoef, static_cast<float>(static_cast<int32_t>(g.MoneyKoef)));
            const std::string& shown = g.LvlUpCost_Text.text();
            ASSERT_EQ(shown.size(), 5u) << shown;  // "15.3K" .. "21.0K"
            EXPECT_EQ(shown[2], '.');
            EXPECT_EQ(shown[4], 'K');
            // The tolerance of 0.05 fits a figure rounded to the nearest tenth: 15,349 coins may
            // read 15.3K, being 0.049 away.
            EXPECT_NEAR(std::stod(shown.substr(0, 4)), g.MoneyKoef / 1000.0, 0.05) << shown;
        }
        // Closing the window also pays the reward, which does not disturb later rows: they set
        // their own inputs and do not look at the balance.
        g.LvLUpMenuClose();
    }
}

TEST(Levels, ExchangeRatesLoseTheirFractionsAtEveryLevelUp) {
    // Raised in float and truncated each time: after five level-ups the first rate is 224124,
    // two coins short of 205000 x 1.018^5.
    constexpr std::array<std::array<int32_t, 4>, 5> kRates = {{
        {208690, 2052000, 10357551, 24919652},
        {212446, 2105352, 10621669, 25555104},
        {216270, 2160091, 10892522, 26206760},
        {220162, 2216253, 11170282, 26875034},
        {224124, 2273875, 11455125, 27560348},
    }};
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    // Each pass starts from the whole numbers the last one left. For the first rate, 208,690 x
    // 1.018 = 212,446.42 keeps 212,446, and the next raise is taken from that.
    for (size_t i = 0; i < kRates.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "level-up " << i + 1);
        g.LvlUpInt = g.IntToLvlUp - 1;
        g.LvlTap();
        // The four rates are compared as one array, so a failure shows them together.
        const std::array<int32_t, 4> got = {g.MoneyObmenKoef_1, g.MoneyObmenKoef_2, g.MoneyObmenKoef_3,
                                            g.MoneyObmenKoef_4};
        EXPECT_EQ(got, kRates[i]);
        EXPECT_EQ(t.store.getInt("MoneyObmenKoef_1"), kRates[i][0]);
        EXPECT_EQ(t.store.getInt("MoneyObmenKoef_4"), kRates[i][3]);
    }
}

TEST(Levels, ClosingTheWindowPaysWithARoll) {
    // Sound plays for a Zvuk of 1; the value 2 must be silent for both the fanfare and the coins,
    // so testing for non-zero would not do.
    for (int32_t zvuk : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "Zvuk " << zvuk);
        TestGame t(test::phone(), kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.Zvuk = zvuk;
        uint32_t fanfares = g.RewardSound.plays();
        g.LvlUpInt = g.IntToLvlUp - 1;
        g.LvlTap();
        EXPECT_EQ(g.RewardSound.plays(), fanfares + (zvuk == 1 ? 1 : 0));

        // Taken after the level-up and before the close, so the difference is the payment made by
        // closing.
        const float before = g.Money;
        const float reward = g.MoneyKoef;
        const uint64_t flushes = t.store.flushes();
        const uint32_t coins = g.CoinsTakeSound.plays();
        // Makes an interstitial due, which the close is then expected to show.
        g.AdsReady = 1;
        tap(t, "LvlUpCloseButton");

        EXPECT_FALSE(g.LvlUpMenuAnimator.getBool("Active"));
        EXPECT_EQ(g.Money, before + reward);
        EXPECT_EQ(t.store.getFloat("Money"), g.Money);
        // The step is the gap between the balance and the amount on display divided by the frame
        // rate, so covering the whole gap takes about one second of frames.
        EXPECT_EQ(g.MoneyVidZnKoef, (g.Money - g.MoneyVidZn) / g.fps);
        EXPECT_GT(g.MoneyVidZnKoef, 0.0f);
        EXPECT_EQ(t.store.flushes(), flushes + 1);
        EXPECT_TRUE(g.CoinTakeAnimator.getBool("Active"));
        EXPECT_TRUE(TH_RUNNING_OF(g.routines(), MainScript, MoneyTakeAnimVoidIE));
        EXPECT_EQ(g.CoinsTakeSound.plays(), coins + (zvuk == 1 ? 1 : 0));
        EXPECT_FALSE(g.MoneyPrizeMenuAnimator.getBool("Active")) << "paid at once, not through the prize window";
        // The close is one of those that end with a due interstitial.
        EXPECT_EQ(t.ads.onScreen(), AdType::Interstitial);
        t.ads.close();

        // The display counts up over the next second rather than jumping.
        t.frame(1.0 / 60);
        // After one frame the display must lie strictly between the old and the new balance.
        EXPECT_GT(g.MoneyVidZn, before);
        EXPECT_LT(g.MoneyVidZn, g.Money);
    }
}

TEST(Levels, TriplingCostsFiveGems) {
    TestGame t({}, kContent);
    // Exactly the price, stored before the start, so the purchase has to accept a balance that it
    // empties.
    t.store.setInt("PremMoney", 5);
    t.startPlaying();
    MainScript& g = t.g();
    g.LvlUpInt = g.IntToLvlUp - 1;
    g.LvlTap();
    const float reward = g.MoneyKoef;
    const float money = g.Money;

    tap(t, "LvlUpX3Button");
    EXPECT_EQ(g.PremMoney, 0);
    EXPECT_EQ(t.store.getInt("PremMoney"), 0);
    EXPECT_EQ(g.PremMoneyText.text(), "0");
    // The pending reward itself is tripled, and the prize window then shows that amount and hands
    // it over.
    EXPECT_EQ(g.MoneyKoef, reward * 3);
    EXPECT_EQ(g.Money, money);  // paid by the prize window
    EXPECT_FALSE(g.LvlUpMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.MoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.MoneyPrizeText.text(), shortCoinText(reward * 3));
}

TEST(Levels, TriplingWithoutEnoughGemsOnlyShowsANotice) {
    struct Row {
        const char* language;
        const char* notice;
    };
    for (const Row& row : {Row{"en", "Not enough gems"}, Row{"ru", "Не хватает алмазов"}}) {
        SCOPED_TRACE(row.language);
        SystemInfo sys;
        sys.language = row.language;
        TestGame t(sys, kContent);
        // One gem short of the price of five.
        t.store.setInt("PremMoney", 4);
        t.startPlaying();
        MainScript& g = t.g();
        g.LvlUpInt = g.IntToLvlUp - 1;
        g.LvlTap();
        const float reward = g.MoneyKoef;
        const uint64_t flushes = t.store.flushes();

        tap(t, "LvlUpX3Button");
        EXPECT_EQ(g.Nehvatka_Text.text(), row.notice);
        EXPECT_TRUE(g.NehvatkaAnimator.getBool("Active"));
        EXPECT_EQ(g.PremMoney, 4);
        EXPECT_EQ(g.MoneyKoef, reward);
        // The window stays open with the reward untouched, so the player can still leave it
        // another way.
        EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active"));
        EXPECT_FALSE(g.MoneyPrizeMenuAnimator.getBool("Active"));
        EXPECT_EQ(t.store.getInt("PremMoney"), 4);
        EXPECT_EQ(t.store.flushes(), flushes);
    }
}

// No ad has been loaded in this game. The request is still noted in AdsString, but the reward is
// not doubled and the window does not close.
TEST(Levels, DoublingWithoutAnAdLeavesTheWindowOpen) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.LvlUpInt = g.IntToLvlUp - 1;
    g.LvlTap();
    const float reward = g.MoneyKoef;
    const float money = g.Money;

    tap(t, "LvlUpX2Button");
    EXPECT_EQ(g.AdsString, "LvlUpX2");
    EXPECT_EQ(g.Nehvatka_Text.text(), "Wait for the ad to load");
    EXPECT_TRUE(g.NehvatkaAnimator.getBool("Active"));
    EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.MoneyKoef, reward);

    // The plain reward can still be taken.
    tap(t, "LvlUpCloseButton");
    // The single reward is paid, which shows that the failed request left no doubling behind.
    EXPECT_EQ(g.Money, money + reward);
}

}  // namespace
}  // namespace th
