/*
 * Checks the once-per-second income tick and the refresh that enables or disables buttons by
 * price. The income tests put values in the store before startPlaying, since the game loads them
 * from there, then advance time and compare balances. The affordability tests set the game's
 * fields directly and call CostProverkaVoid, whose result depends on ChooseBarInt, the list on
 * screen.
 */
#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace th {
namespace {

TEST(Income, PaysOncePerSecondAndSavesTheMomentOfPlay) {
    test::TestGame t;
    t.store.setFloat("FixedMoney", 5);
    t.startPlaying();
    // Read after startPlaying, so anything earned during it does not count: three ticks of 5 must
    // add exactly 15.
    float start = t.g().Money;
    t.advance(3.0);
    EXPECT_EQ(t.g().Money, start + 15.0f);
    EXPECT_EQ(t.store.getFloat("Money"), start + 15.0f);
    // The third tick fell in the last frame, so the clock still reads its moment.
    EXPECT_EQ(t.store.getString("LastSession"), dateTimeText(t.clock.now()));
    EXPECT_EQ(t.store.getString("LastSession"), "12/23/2026 10:00:09 AM");  // nine seconds after the start
    // The display rolls up to the balance within about a second.
    t.advance(1.0 - 1.0 / 60);
    // Stopping one frame short of a full second keeps the fourth tick from raising Money before
    // the two are compared.
    EXPECT_EQ(t.g().MoneyVidZn, t.g().Money);
}

TEST(Income, DoubleIncomePaysDoubleInItsLastSecondThenSingle) {
    test::TestGame t;
    t.store.setFloat("FixedMoney", 10);
    // One second of doubling is left. The first tick pays 10 times 2 and ends it, the second pays
    // 10, so the total is 30 above the start.
    t.store.setInt("DoubleTime", 1);
    t.startPlaying();
    float start = t.g().Money;
    t.advance(1.0);
    EXPECT_EQ(t.g().Money, start + 20.0f);
    EXPECT_EQ(t.g().DoubleTime, 0);
    EXPECT_EQ(t.store.getInt("DoubleTime"), 0);
    EXPECT_EQ(t.g().FixedMoneyKoef, 1);
    EXPECT_TRUE(t.active("x1DmPanel"));
    EXPECT_FALSE(t.active("x2DmPanel"));
    EXPECT_FALSE(t.active("TimeDmPanel"));
    EXPECT_EQ(t.text("FixedMoney_Text"), "10 / sec");
    t.advance(1.0);
    EXPECT_EQ(t.g().Money, start + 30.0f);
}

TEST(Income, TimeAwayDoesNotRunTheTick) {
    test::TestGame t;
    t.startPlaying();
    float start = t.g().Money;
    t.app->pause(true);
    t.clock.advance(3600);
    // Neither the hour on the clock nor these ten seconds of frames may pay while paused. After
    // resuming, one second pays a single coin, with nothing caught up.
    for (int i = 0; i < 600; ++i) t.frame(1.0 / 60);
    t.app->pause(false);
    EXPECT_EQ(t.g().Money, start);
    t.advance(1.0);
    EXPECT_EQ(t.g().Money, start + 1.0f);
}

TEST(Income, PauseFlushesTheLastTicksBalance) {
    test::TestGame t;
    t.startPlaying();
    t.advance(3.0);
    // Counted from here because play may have flushed before; the pause must add exactly one
    // flush.
    auto flushes = t.store.flushes();
    t.app->pause(true);
    EXPECT_EQ(t.store.flushes(), flushes + 1);
    EXPECT_EQ(t.store.getFloat("Money"), t.g().Money);
}

TEST(Affordability, RefreshesOnlyTheListOnScreen) {
    test::TestGame t;
    t.startPlaying();
    MainScript& g = t.g();
    ASSERT_FALSE(g.Build_1_Class_Box.empty());
    auto& first = g.Build_1_Class_Box[0];
    // A balance equal to the price is enough.
    g.Money = static_cast<float>(first.Cost);
    g.CostProverkaVoid();
    EXPECT_TRUE(first.Buy_Button->EnabledBool);
    g.Money = static_cast<float>(first.Cost) - 1;
    g.CostProverkaVoid();
    EXPECT_FALSE(first.Buy_Button->EnabledBool);
    // The second house's list on screen leaves the first house's buttons alone.
    g.ChooseBarInt = 2;
    // Enough for the price checked above, so a button that stays disabled shows that its list was
    // skipped, not that money was short.
    g.Money = 1e9f;
    g.CostProverkaVoid();
    EXPECT_FALSE(first.Buy_Button->EnabledBool);
    g.ChooseBarInt = 7;
    g.CostProverkaVoid();
    EXPECT_FALSE(first.Buy_Button->EnabledBool);
}

TEST(Affordability, BoostListButtons) {
    test::TestGame t;
    t.startPlaying();
    MainScript& g = t.g();
    ASSERT_FALSE(g.Build_1_Class_Box.empty());
    auto& grp = g.Build_1_Class_Box[0];
    g.ChooseBarInt = 1;
    // With no money, anything enabled below is enabled for a reason other than its price.
    g.Money = 0;
    grp.BoostInt = 6;  // ad-paid levels stay pressable
    g.TapCost = 1000;
    g.offline.OfflineDohodLimit = 100;
    g.offline.OfflineTimeSeconds = 3600;
    g.CostProverkaVoid();
    EXPECT_TRUE(grp.BoostUpgradeButton.interactable());
    EXPECT_TRUE(g.TapBoostButton.interactable());
    EXPECT_TRUE(g.OfflineDohodBoostButton.interactable());
    EXPECT_TRUE(g.OfflineTimeBoostButton.interactable());
    // Each value drops just below its limit, for example 999 under 1000, and with no money the
    // price now closes all four buttons.
    grp.BoostInt = 2;
    g.TapCost = 999;
    g.offline.OfflineDohodLimit = 99;
    g.offline.OfflineTimeSeconds = 3599;
    g.CostProverkaVoid();
    EXPECT_FALSE(grp.BoostUpgradeButton.interactable());
    EXPECT_FALSE(g.TapBoostButton.interactable());
    EXPECT_FALSE(g.OfflineDohodBoostButton.interactable());
    EXPECT_FALSE(g.OfflineTimeBoostButton.interactable());
    // TapCost is still 999, so only the balance, exactly equal to the price, can enable the
    // button.
    g.Money = static_cast<float>(g.CostTapBoost);
    g.CostProverkaVoid();
    EXPECT_TRUE(g.TapBoostButton.interactable());
}

}  // namespace
}  // namespace th
