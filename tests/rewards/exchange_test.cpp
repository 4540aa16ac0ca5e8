// The currency exchange on the real game: the first rate's floor, the amounts shown, the free
// deal, the ad deal and the gem deals of the exchange and of the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/display.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::phone;
using test::TestGame;

const std::string kContent = test::contentDir("small");

// The rate shown is the larger of the saved one (205,000 with no key) and a floor of 120 taps plus
// 60 seconds of income, both with their multipliers. For the first row 100 * 120 + 1 * 60 =
// 12,060, so 205,000 stands; with the tap tripled in the third, 1000 * 3 * 120 + 5000 * 60 =
// 660,000 wins.
TEST(Exchange, OpeningRaisesTheFirstRateToItsFloorInMemoryOnly) {
    struct Row {
        float tapCost;
        int32_t tapInd;
        float fixedMoney;
        int32_t fixedKoef;
        int32_t stored;  // the saved first rate, 0 for none
        int32_t rate;
        const char* text;
    };
    // The 999999 and 1000000 rows pin the text's switch of unit: it goes by the amount before
    // rounding, so 999,999 still counts in thousands and rounds up to 1000.0K. In the last row the
    // income alone asks for 2e9 * 60, far beyond what int32_t can hold.
    const Row rows[] = {
        {100, 1, 1, 1, 0, 205000, "205.0K"},      // the floor 12,060 is far below
        {1000, 1, 5000, 1, 0, 420000, "420.0K"},  // 120,000 + 300,000
        {1000, 3, 5000, 1, 0, 660000, "660.0K"},  // during the tripled tap
        {1000, 1, 5000, 2, 0, 720000, "720.0K"},  // during double income
        {100, 1, 1, 1, 999999, 999999, "1000.0K"}, {100, 1, 1, 1, 1000000, 1000000, "1.0M"},
        {0, 1, 2e9f, 1, 0, 2147483647, "2147.5M"},  // a floor past the int's range is held at its top
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "tap " << row.tapCost << " x" << row.tapInd << ", income " << row.fixedMoney
                                        << " x" << row.fixedKoef);
        TestGame t(phone(), kContent);
        t.finishTutorial();
        // Stored before the start, which is when the saved rate is read; a row with 0 leaves the
        // key absent.
        if (row.stored) t.store.setInt("MoneyObmenKoef_1", row.stored);
        t.startPlaying();
        MainScript& g = t.g();
        // The earnings are set after the start and only in memory, so the floor must be worked out
        // by the press that opens the window.
        g.TapCost = row.tapCost;
        g.TapCostAdsInd = row.tapInd;
        g.FixedMoney = row.fixedMoney;
        g.FixedMoneyKoef = row.fixedKoef;
        tap(t, "ObmenButton");
        EXPECT_TRUE(g.ObmenMenuAnimator.getBool("Active"));
        EXPECT_EQ(g.MoneyObmenKoef_1, row.rate);
        EXPECT_EQ(g.MoneyObmen_1_Text.text(), row.text);
        // The three gem deals have fixed amounts and must not move with the earnings, whatever the
        // first rate becomes.
        EXPECT_EQ(g.MoneyObmen_2_Text.text(), "2.0M");
        EXPECT_EQ(g.MoneyObmen_3_Text.text(), "10.1M");
        EXPECT_EQ(g.MoneyObmen_4_Text.text(), "24.3M");
        // Not saved: the next start shows the stored rate until the window is opened again.
        EXPECT_EQ(t.store.has("MoneyObmenKoef_1"), row.stored != 0);
        if (row.stored) {
            EXPECT_EQ(t.store.getInt("MoneyObmenKoef_1"), row.stored);
        }
    }
}

// 36 is the last tutorial count at which the paid free deal sends the player back to building,
// with ObuchPanel_2 and the pointer on the first build button; from 37 on neither appears.
TEST(Exchange, TheFreeDealPaysOnceWithItsArrow) {
    for (int32_t obuchClick : {36, 37}) {
        SCOPED_TRACE(testing::Message() << "ObuchClick " << obuchClick);
        TestGame t(phone(), kContent);
        t.store.setInt("ObuchClick", 14);  // the last saved step before these counts: the exchange shown
        t.startPlaying();
        MainScript& g = t.g();
        g.ObuchClick = obuchClick;
        tap(t, "ObmenButton");
        EXPECT_TRUE(t.active("FreeObmenPanel"));
        EXPECT_FALSE(t.active("StrelkaObmen"));
        EXPECT_FALSE(t.active("ObmenButton_Animator"));
        // The two steps bracket the arrow's delay: still hidden at 0.55 seconds, shown by 0.6,
        // after which its routine has ended.
        t.advance(0.55);
        EXPECT_FALSE(t.active("StrelkaObmen"));
        t.advance(0.05);
        EXPECT_TRUE(t.active("StrelkaObmen"));
        EXPECT_FALSE(g.routines().running("StrelkaObmenIE"));

        const float money = g.Money;
        tap(t, "FreeObmenButton");
        EXPECT_EQ(g.FreeObmen, 0);
        EXPECT_EQ(t.store.getInt("FreeObmen"), 0);
        EXPECT_FALSE(t.active("FreeObmenPanel"));
        EXPECT_EQ(g.MoneyKoef, 21500);
        EXPECT_FALSE(g.ObmenMenuAnimator.getBool("Active"));
        EXPECT_TRUE(g.MoneyPrizeMenuAnimator.getBool("Active"));
        EXPECT_EQ(g.MoneyPrizeText.text(), shortCoinText(21500));
        EXPECT_EQ(g.Money, money);  // paid by the coin prize window
        // The window is lowered through its flag and not through MoneyPrizeMenuClose, which would
        // add MoneyKoef to Money. It also has to be down for the later check that a second call
        // does not raise it.
        g.MoneyPrizeMenuAnimator.setBool("Active", false);
        EXPECT_EQ(t.active("ObuchPanel_2"), obuchClick <= 36);
        EXPECT_EQ(t.active("Build1Button_Animator"), obuchClick <= 36);

        // Never again: the panel stays hidden, and a call from elsewhere pays nothing.
        tap(t, "ObmenButton");
        EXPECT_FALSE(t.active("FreeObmenPanel"));
        EXPECT_FALSE(g.routines().running("StrelkaObmenIE"));
        // Cleared so that a repeated payout would show up as 21500 again. The method is invoked
        // directly because its button is hidden with the panel.
        g.MoneyKoef = 0;
        t.invoke("FreeObmenVoid");
        EXPECT_EQ(g.MoneyKoef, 0);
        EXPECT_FALSE(g.MoneyPrizeMenuAnimator.getBool("Active"));
        EXPECT_TRUE(g.ObmenMenuAnimator.getBool("Active"));
    }
}

TEST(Exchange, GemDealsOfTheExchangeAndTheShop) {
    // The coins are floats because the largest deal, 10,000,000,000, does not fit a 32-bit int.
    // Each amount here is exactly representable as a float, so comparing with EXPECT_EQ is sound.
    struct Row {
        const char* button;
        const char* window;  // the window the deal's button is in
        int32_t gems;
        float coins;
        const char* shown;  // the short coin text of the prize
    };
    const Row rows[] = {
        {"Obmen2Button", "ObmenMenuAnimator", 15, 2000000, "2.0M"},
        {"Obmen3Button", "ObmenMenuAnimator", 50, 10100000, "10.1M"},
        {"Obmen4Button", "ObmenMenuAnimator", 80, 24300000, "24.3M"},
        {"Obmen5Button", "ShopMenuAnimator", 85, 40000000, "40.0M"},
        {"Obmen6Button", "ShopMenuAnimator", 120, 160000000, "160.0M"},
        {"Obmen7Button", "ShopMenuAnimator", 650, 500000000, "500.0M"},
        {"Obmen8Button", "ShopMenuAnimator", 5000, 10000000000.0f, "10.0B"},
    };
    // Each deal is tried with exactly its price and with one gem less. For the 15-gem deal that
    // means 15 gems, which leave 0, and 14, which stay 14.
    struct Wallet {
        const char* language;
        int32_t spare;  // gems beyond the price; -1 is one short
        const char* notice;
    };
    const Wallet wallets[] = {{"en", 0, ""}, {"en", -1, "Not enough gems"}, {"ru", -1, "Не хватает алмазов"}};
    for (const Row& row : rows) {
        for (const Wallet& w : wallets) {
            SCOPED_TRACE(testing::Message() << row.button << " " << w.language << " with " << row.gems + w.spare);
            TestGame t(phone(w.language), kContent);
            t.finishTutorial();
            t.store.setInt("PremMoney", row.gems + w.spare);
            t.startPlaying();
            MainScript& g = t.g();
            const bool exchange = std::string(row.window) == "ObmenMenuAnimator";
            tap(t, exchange ? "ObmenButton" : "ShopButton");
            // The window's flag is looked up by node name, so the same checks serve the exchange
            // and the shop.
            AnimatorRef window(t.scene(), t.node(row.window));
            ASSERT_TRUE(window.getBool("Active"));
            const float money = g.Money;
            const uint32_t taps = g.TapSound.plays();
            // Both are reset so that what is read after the press can only come from this deal.
            g.MoneyKoef = 0;
            g.MoneyPrizeMenuAnimator.setBool("Active", false);
            tap(t, row.button);

            const bool bought = w.spare >= 0;
            EXPECT_EQ(g.PremMoney, bought ? w.spare : row.gems + w.spare);
            EXPECT_EQ(t.store.getInt("PremMoney"), g.PremMoney);
            EXPECT_EQ(g.PremMoneyText.text(), gemCountText(g.PremMoney));
            EXPECT_EQ(g.Nehvatka_Text.text(), w.notice);
            // A refused press plays the tap sound, while a purchase adds none.
            EXPECT_EQ(g.TapSound.plays(), taps + (bought ? 0 : 1));
            EXPECT_EQ(window.getBool("Active"), !bought);
            // For the shop's deals the exchange window must stay closed whether or not the
            // purchase goes through.
            EXPECT_EQ(g.ObmenMenuAnimator.getBool("Active"), exchange && !bought);
            EXPECT_EQ(g.MoneyKoef, bought ? row.coins : 0);
            if (bought) {
                EXPECT_EQ(shortCoinText(g.MoneyKoef), row.shown);
            }
            EXPECT_EQ(g.MoneyPrizeMenuAnimator.getBool("Active"), bought);
            // Even a bought deal leaves Money alone here: the coins wait in MoneyKoef until the
            // prize window is closed.
            EXPECT_EQ(g.Money, money);
        }
    }
}

// The press already puts the amount in MoneyKoef, 1000 * 120 + 5000 * 60 = 420,000, but the
// exchange window closes and the prize window opens only once the ad finishes.
TEST(Exchange, TheAdDealPaysTheFirstRateForAWatchedAd) {
    TestGame t(phone(), kContent);
    t.startPastTutorial();
    MainScript& g = t.g();
    g.TapCost = 1000;
    g.FixedMoney = 5000;
    tap(t, "ObmenButton");
    tap(t, "Obmen1Button");
    EXPECT_EQ(g.AdsString, "Obmen1");
    EXPECT_EQ(g.MoneyKoef, 420000);  // the raised rate
    EXPECT_TRUE(g.ObmenMenuAnimator.getBool("Active"));
    const uint32_t fanfares = g.RewardSound.plays();
    t.ads.finish();
    EXPECT_FALSE(g.ObmenMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.MoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.MoneyKoef, 420000);
    EXPECT_EQ(g.RewardSound.plays(), fanfares + 1);

    // Without an ad only the adapter's notice shows; the window stays open.
    TestGame none({}, kContent);
    none.startPastTutorial();
    tap(none, "ObmenButton");
    // Taken after the window is open, so only a flush caused by the deal's own press would change
    // the count.
    const uint64_t flushes = none.store.flushes();
    tap(none, "Obmen1Button");
    EXPECT_EQ(none.g().Nehvatka_Text.text(), "Wait for the ad to load");
    EXPECT_TRUE(none.g().ObmenMenuAnimator.getBool("Active"));
    // MoneyKoef is filled before the ad is asked for, so it holds the rate even though nothing is
    // paid; the prize window staying down is what shows that no reward was given.
    EXPECT_EQ(none.g().MoneyKoef, 205000);
    EXPECT_FALSE(none.g().MoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(none.store.flushes(), flushes);
}

// Opening and closing each play one tap sound, hence taps + 1 and then taps + 2 against the same
// starting count. The phone setup is needed because the default one has no ads to show.
TEST(Exchange, ClosingTheWindow) {
    TestGame t(phone(), kContent);
    t.startPastTutorial();
    MainScript& g = t.g();
    const uint32_t taps = g.TapSound.plays();
    const uint32_t windows = g.WindowSound.plays();
    tap(t, "ObmenButton");
    EXPECT_EQ(g.TapSound.plays(), taps + 1);
    EXPECT_EQ(g.WindowSound.plays(), windows + 1);
    g.AdsReady = 1;  // an interstitial is due
    tap(t, "ObmenCloseButton");
    EXPECT_FALSE(g.ObmenMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.TapSound.plays(), taps + 2);
    EXPECT_EQ(t.ads.onScreen(), AdType::Interstitial) << "the close shows the due interstitial";
    EXPECT_TRUE(g.OptimizeBool) << "the close runs the scene optimisation";
}

}  // namespace
}  // namespace th
