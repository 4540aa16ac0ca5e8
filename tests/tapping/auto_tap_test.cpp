// The automatic tapper and the one-minute tripled tap: their timelines in game time, the saved
// stock across a restart, and grants that arrive while a bonus already runs.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::tap;
using test::TestGame;

// Checks timed bonuses by sampling a running game at chosen offsets. Each test builds a TestGame
// on the small content, starts a bonus through the saved stock or a reward method, and notes the
// game time as t0. runTo then steps the game to an offset from t0, and the test compares
// MainScript's fields, nodes and routines with the expected moment. Offsets within one test must
// rise, since runTo can only move time forward.
const std::string kContent = test::contentDir("small");

// Counts taps by their sounds: successive taps alternate between the two, so only the sum gives
// the total. It holds only while sound is on, because a muted tap plays neither.
uint32_t taps(MainScript& g) { return g.KirkaSound.plays() + g.KirkaSound2.plays(); }

// Runs the game up to `t` seconds after the game-time stamp `t0`.
void runTo(TestGame& game, double t0, double t) { game.advance(t - (game.app->timeline().now() - t0)); }

// True only when all three parts of the normal tap control are on, so a false result means at
// least one is off, not that all are.
bool tapControlOn(MainScript& g) {
    return g.TapButton.enabled() && g.TapImage.activeSelf() && g.TapOblast.activeSelf();
}

// The stock is written before start() because the game reads it while starting. startPlaying() is
// not used here, as it would run past the first samples.
TEST(AutoTap, AStockOfOneSecondGivesEightTapsThenTheControlComesBack) {
    TestGame t({}, kContent);
    t.store.setInt("zDADTF", 1);
    t.store.setInt("AgreementInt", 1);
    const double t0 = t.app->timeline().now() + 6;  // the tapper starts as the loading screen ends
    t.start();
    MainScript& g = t.g();
    runTo(t, t0, -0.05);
    EXPECT_FALSE(g.AutoTapBool);

    struct Sample {
        double at;
        bool swapping, controlOn, tapperShown, timerShown;
        const char* timer;
        uint32_t taps;
        int32_t stock;
    };
    // An empty timer means the text is not compared yet. The single second of stock reads: first
    // tap by 0.53, all eight by 1.45, stock 0 and swapping back at 1.55 with no ninth tap, normal
    // control back by 1.8.
    const Sample samples[] = {
        {0.1, true, true, false, false, "", 0, 1},          {0.3, false, false, true, false, "", 0, 1},
        {0.53, false, false, true, true, "00:00:01", 1, 1}, {1.45, false, false, true, true, "00:00:01", 8, 1},
        {1.55, true, false, true, true, "00:00:00", 8, 0},  {1.8, false, true, false, false, "00:00:00", 8, 0},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.at << " s after the start");
        runTo(t, t0, s.at);
        EXPECT_EQ(g.TapAnimator.getBool("Active"), s.swapping);
        EXPECT_EQ(tapControlOn(g), s.controlOn);
        EXPECT_EQ(g.AutoTapButton.activeSelf(), s.tapperShown);
        EXPECT_EQ(g.TimerTap.activeSelf(), s.timerShown);
        if (*s.timer) {
            EXPECT_EQ(g.TimerTapText.text(), s.timer);
        }
        EXPECT_EQ(taps(g), s.taps);
        EXPECT_EQ(g.zDADTF, s.stock);
        // The saved stock must match the field at every sample, so a used second is stored when it
        // is spent and not only on quitting.
        EXPECT_EQ(t.store.getInt("zDADTF"), s.stock);
    }
    EXPECT_FALSE(g.AutoTapBool);
    EXPECT_FALSE(TH_RUNNING_OF(g.routines(), MainScript, AutoTap));
    EXPECT_EQ(g.AutoTapButtonImage.sprite(), g.AutoTapImageIdle);
}

TEST(AutoTap, EachTapIsAFullTapWithThePressedLook) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    const double t0 = t.app->timeline().now();
    g.TapRewardAutoTap();
    EXPECT_EQ(g.zDADTF, 60);
    runTo(t, t0, 0.53);  // the first tap came at 0.5 s
    EXPECT_EQ(g.AutoTapButtonImage.sprite(), g.AutoTapImagePress);
    // The label spawned under TapSpot1 shows that the automatic tap did the work of a player's
    // tap, not just played a sound.
    EXPECT_EQ(t.scene().children(g.TapSpot1.id()).size(), 1u);
    runTo(t, t0, 0.59);
    EXPECT_EQ(g.AutoTapButtonImage.sprite(), g.AutoTapImageIdle);
    const float money = g.Money;
    const uint32_t before = taps(g);
    runTo(t, t0, 2.59);  // two whole seconds: sixteen taps of 100 and two ticks of income 1
    EXPECT_EQ(taps(g), before + 16);
    EXPECT_EQ(g.Money, money + 16 * 100 + 2);
}

TEST(AutoTap, QuittingMidwayKeepsTheRestOfTheStockForTheNextStart) {
    TestGame first({}, kContent);
    first.startPlaying();
    const double t0 = first.app->timeline().now();
    first.g().TapRewardAutoTap();
    // Twenty of the 60 granted seconds are used up by now, which leaves the 40 expected in the
    // store.
    runTo(first, t0, 20.6);  // 0.5 s of swapping, then 20 whole seconds
    first.app->quit();
    EXPECT_EQ(first.store.getInt("zDADTF"), 40);

    struct Row {
        int32_t stored;
        bool resumes;
    };
    // Each TestGame has its own memory store, so the stock is written into the new one by hand. A
    // stock of 40 resumes tapping without a new grant, while 0 must start no routine.
    for (const Row& r : {Row{40, true}, Row{0, false}}) {
        SCOPED_TRACE(r.stored);
        TestGame next({}, kContent);
        next.store.setInt("zDADTF", r.stored);
        next.startPlaying();
        EXPECT_EQ(TH_RUNNING_OF(next.g().routines(), MainScript, AutoTap), r.resumes);
        // Passes the half second of swapping, after which the timer is on screen.
        next.advance(0.55);
        EXPECT_EQ(next.g().TimerTap.activeSelf(), r.resumes);
        if (r.resumes) {
            EXPECT_EQ(next.g().TimerTapText.text(), "00:00:40");
        }
    }
}

TEST(AutoTap, AGrantWhileTappingAddsToTheStockOfTheRunningTapper) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    const double t0 = t.app->timeline().now();
    g.TapRewardAutoTap();
    runTo(t, t0, 10.6);
    g.TapRewardAutoTap();
    // A second routine would tap twice as fast and drain the stock twice as fast, so the grant
    // must only add to the number: 60 - 10 + 60 = 110.
    EXPECT_EQ(g.routines().count("AutoTap"), 1u);
    EXPECT_EQ(g.zDADTF, 110);
    const uint32_t before = taps(g);
    runTo(t, t0, 11.6);
    EXPECT_EQ(taps(g), before + 8);  // still eight a second
    EXPECT_EQ(g.TimerTapText.text(), "00:01:49");
}

TEST(TapBoost, TriplesTheTapFromHalfASecondToSixtyPointSevenFive) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    const double t0 = t.app->timeline().now();
    g.TapRewardTapX3();
    // The flag is set at once, while the factor stays 1 until the swap is over, as the first two
    // samples show.
    EXPECT_TRUE(g.TapBoostBool);

    struct Sample {
        double at;
        int32_t factor;
        bool swapping, controlOn, gemShown, timerShown;
        const char* timer;
    };
    // The factor outlasts the countdown: at 60.55 and 60.7 the timer reads zero and the control is
    // swapping back, yet a tap still pays 300. Only at 60.8 is it 100 again.
    const Sample samples[] = {
        {0.1, 1, true, true, false, false, ""},           {0.45, 1, false, false, true, false, ""},
        {0.55, 3, false, false, true, true, "00:01:00"},  {1.55, 3, false, false, true, true, "00:00:59"},
        {2.55, 3, false, false, true, true, "00:00:58"},  {50.55, 3, false, false, true, true, "00:00:10"},
        {59.55, 3, false, false, true, true, "00:00:01"}, {60.55, 3, true, false, true, true, "00:00:00"},
        {60.7, 3, true, false, true, true, "00:00:00"},   {60.8, 1, false, true, false, false, "00:00:00"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.at << " s after the start");
        runTo(t, t0, s.at);
        EXPECT_EQ(g.TapCostAdsInd, s.factor);
        EXPECT_EQ(g.TapAnimator.getBool("Active"), s.swapping);
        EXPECT_EQ(tapControlOn(g), s.controlOn);
        EXPECT_EQ(g.AlmazButton.activeSelf(), s.gemShown);
        EXPECT_EQ(g.TimerTap.activeSelf(), s.timerShown);
        if (*s.timer) {
            EXPECT_EQ(g.TimerTapText.text(), s.timer);
        }
        // A tap pays the value of the moment, and its label shows it; the line keeps the base.
        // While the boost runs the player taps the control that stands in for the tap button.
        const float money = g.Money;
        if (s.gemShown) tap(t, "AlmazButton");
        else g.TapVoid();
        EXPECT_EQ(g.Money, money + 100.0f * static_cast<float>(s.factor));
        EXPECT_EQ(g.TapText->text(), s.factor == 3 ? "300" : "100");
        EXPECT_EQ(g.FixTapCost_Text.text(), "Current income is 100");
    }
    EXPECT_FALSE(g.TapBoostBool);
    EXPECT_FALSE(TH_RUNNING_OF(g.routines(), MainScript, TapBoostAdsIE));
}

TEST(TapBoost, ASecondMinuteGrantedMidwayRunsAWholeMinuteFromThen) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    const double t0 = t.app->timeline().now();
    g.TapRewardTapX3();
    runTo(t, t0, 30.2);
    g.TapRewardTapX3();
    EXPECT_EQ(g.routines().count("TapBoostAdsIE"), 1u);
    runTo(t, t0, 61);  // where the first minute would have ended
    EXPECT_EQ(g.TapCostAdsInd, 3);
    EXPECT_FALSE(tapControlOn(g));
    // At 61 the second grant is 30.8 s old, so 30 of its 60 seconds are gone. The grant restarts
    // the minute instead of adding to the 30 seconds left.
    EXPECT_EQ(g.TimerTapText.text(), "00:00:30");
    // This is 60.8 s after the second grant, the same offset at which a single boost is over in
    // the test above.
    runTo(t, t0, 91);
    EXPECT_EQ(g.TapCostAdsInd, 1);
    EXPECT_TRUE(tapControlOn(g));
    EXPECT_FALSE(g.TapBoostBool);
}

}  // namespace
}  // namespace th
