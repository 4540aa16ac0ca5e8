/*
 * Checks how money is turned into text and how the shown balance follows the real one. The
 * formatting functions are called directly with tables of values, while the rolling display is
 * driven through a test game by setting Money, MoneyVidZn and the step MoneyVidZnKoef and then
 * calling Update. MoneyVidZn is the number on screen: it climbs by the step towards Money and
 * stops there.
 */
#include <gtest/gtest.h>

#include "core/display.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

TEST(Display, AmountTexts) {
    struct Row {
        float coins;
        const char* coinText;
    };
    // The suffix is chosen before rounding: 999999 is still in thousands and gives 1000.0K, and
    // 999.5 rounds to 1000 with no suffix. Halves round up, so 1250, or 1.25K, shows as 1.3K.
    constexpr Row coins[] = {
        {600, "600"},        {999.5f, "1000"},  {999.4f, "999"},     {1000, "1.0K"},       {1250, "1.3K"},
        {999999, "1000.0K"}, {1000000, "1.0M"}, {10100000, "10.1M"}, {1000000000, "1.0B"}, {0, "0"},
    };
    for (const Row& r : coins) EXPECT_EQ(shortCoinText(r.coins), r.coinText) << r.coins;

    struct Rate {
        float perSecond;
        const char* text;
    };
    // Rates have no B suffix, unlike coins and gems, so two billion stays at 2000.0M.
    constexpr Rate rates[] = {
        {1, "1 / sec"},
        {999, "999 / sec"},
        {1200, "1.2K / sec"},
        {2500000, "2.5M / sec"},
        {2000000000, "2000.0M / sec"},
    };
    for (const Rate& r : rates) EXPECT_EQ(incomeRateText(r.perSecond), r.text) << r.perSecond;

    struct Gems {
        int32_t n;
        const char* text;
    };
    constexpr Gems gems[] = {{0, "0"}, {999, "999"}, {1000, "1.0K"}, {2000000, "2.0M"}, {1000000000, "1.0B"}};
    for (const Gems& g : gems) EXPECT_EQ(gemCountText(g.n), g.text) << g.n;
}

TEST(Display, DoubledIncomeIsShownButNotSaved) {
    test::TestGame t;
    t.store.setFloat("FixedMoney", 600);
    t.startPlaying();
    // Only the text takes the factor: 600 times 2 shows as 1.2K, while the store keeps 600.
    t.g().FixedMoneyKoef = 2;
    t.g().FixedMoneyToString();
    EXPECT_EQ(t.text("FixedMoney_Text"), "1.2K / sec");
    EXPECT_EQ(t.store.getFloat("FixedMoney"), 600.0f);
}

TEST(Display, PurchaseDuringARollShowsZeroThenClimbsWithTheOldStep) {
    test::TestGame t;
    t.startPlaying();
    MainScript& g = t.g();
    g.Money = 1000;
    g.MoneyVidZn = 400;
    g.MoneyVidZnKoef = 10;
    // A purchase deducts from both, at once.
    g.Money -= 800;
    // This leaves Money at 200 and the shown value at 400 - 800 = -400, which the next frame must
    // not display.
    g.MoneyVidZn -= 800;
    t.frame(1.0 / 60);
    EXPECT_EQ(t.text("Money_Text"), "0");
    EXPECT_EQ(g.MoneyVidZn, 0.0f);  // shown as 0 and restarted from 0
    // Twenty updates at the old step of 10 climb from 0 to exactly 200, the balance; one more must
    // not overshoot.
    for (int i = 0; i < 20; ++i) g.Update();
    EXPECT_EQ(g.MoneyVidZn, 200.0f);
    g.Update();
    EXPECT_EQ(g.MoneyVidZn, 200.0f);
    EXPECT_EQ(t.text("Money_Text"), "200");
}

TEST(Display, RollingDisplayCountsUpOverAboutOneSecondAndNeverDown) {
    test::TestGame t;
    t.startPlaying();
    MainScript& g = t.g();
    g.Money += 600;  // a prize, paid with a roll
    // The gap divided by fps is the step for each update, so the roll lasts about fps updates
    // whatever the size of the prize.
    g.MoneyVidZnKoef = (g.Money - g.MoneyVidZn) / g.fps;
    float before = g.MoneyVidZn;
    g.Update();
    EXPECT_GT(g.MoneyVidZn, before);
    EXPECT_LT(g.MoneyVidZn, g.Money);
    for (int i = 0; i < 60; ++i) g.Update();  // about one second of frames
    EXPECT_EQ(g.MoneyVidZn, g.Money);
    g.Money -= 100;
    g.Update();
    EXPECT_EQ(g.MoneyVidZn, g.Money);  // snaps down at once
}

}  // namespace
}  // namespace th
