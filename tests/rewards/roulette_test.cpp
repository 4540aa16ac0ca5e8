// The prize wheel on the real game: spins and what they cost, the draw, the 4.5-second turn, the
// win window's faces and the plain and ad takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/display.hpp"
#include "rewards/wheel.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::phone;
using test::TestGame;

const std::string kContent = test::contentDir("small");

// Seeds the game's random numbers so that the next spin lands on `sector`.
void drawNext(MainScript& g, int32_t sector) {
    // The game draws a sector with the first range call after seeding, so a scratch generator with
    // the same seed foretells it. Call this directly before the spin: a draw taken in between
    // would use up the chosen value. The bound ends a hopeless search in a test failure instead of
    // an endless loop.
    for (uint64_t seed = 1; seed < 10000; ++seed) {
        Random r(seed);
        if (r.range(0, SpinWheelSC::kSectors) == sector) {
            g.random().seed(seed);
            return;
        }
    }
    // A fatal failure returns only from this helper, so the calling test runs on; in spinTo the
    // check of the landed sector then fails as well.
    FAIL() << "no seed draws sector " << sector;
}

// Takes the prize on the win window's face plainly, back to the wheel, as the player does.
void takeWheelPrize(TestGame& t) {
    MainScript& g = t.g();
    // The active face tells which kind of prize was won. The take methods are called directly,
    // without a button press, and each is expected to close the win window and bring the wheel
    // back, which the assertion confirms before another spin.
    if (g.RWM_Money.activeSelf()) g.RWM_MoneyTakeVoid();
    else if (g.RWM_PremMoney.activeSelf()) g.RWM_PremMoneyTakeVoid();
    else g.RWM_DoubleMoneyTakeVoid();
    ASSERT_TRUE(g.RuletkaMenuAnimator.getBool("Active"));
}

// The wheel open, then a spin on `sector` (a free one) run to its end.
void spinTo(TestGame& t, int32_t sector) {
    MainScript& g = t.g();
    // After a take the wheel is already open, so it is opened only when needed. That lets tests
    // call this repeatedly, whichever screen the last step left.
    if (!g.RuletkaMenuAnimator.getBool("Active")) g.RuletkaOpen();
    // The spin costs one free spin. The count is raised to one when it is zero and otherwise kept,
    // so a test with three left goes on with two.
    g.FreeSpin = std::max(g.FreeSpin, 1);
    g.RuletkaRandom = -1;  // whatever came before does not block the sector
    // Seeding comes last before the spin, after the wheel has opened, so nothing done while
    // opening can use up the prepared draw.
    drawNext(g, sector);
    g.FreeSpinVoid();
    t.advance(4.5);
    ASSERT_EQ(g.RuletkaRandom, sector);
}

// Each row starts a new game with its own saved count and language, then reads the label at
// opening and after each spin, so both ways of refreshing the text are covered.
TEST(Roulette, FreeSpinLabelFollowsItsPluralRule) {
    struct Row {
        const char* language;
        int32_t freeSpin;
        std::vector<const char*> labels;  // at opening, then after each free spin; then hidden
    };
    // The counts sit on the edges of the plural rule: 1 takes one form, 2 to 4 another, 5 and 7 a
    // third. The row with 21 expects the same form as 7, so a last digit of 1 does not bring back
    // the singular.
    const Row rows[] = {
        {"ru", 3, {"3 Вращения", "2 Вращения", "1 Вращение"}},
        {"ru", 7, {"7 Вращений"}},
        {"ru", 21, {"21 Вращений"}},
        {"ru", 5, {"5 Вращений", "4 Вращения"}},
        {"en", 2, {"2 Spins", "1 Spin"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.language << " " << row.freeSpin);
        TestGame t(phone(row.language), kContent);
        t.finishTutorial();
        // The count goes into the store before the game starts, because the start is what loads
        // it.
        t.store.setInt("FreeSpin", row.freeSpin);
        t.startPlaying();
        MainScript& g = t.g();
        tap(t, "RuletkaButton");
        if (std::string(row.language) == "ru") {
            EXPECT_EQ(g.FreeSpinText.fontSize(), 70.0f);
        }
        for (size_t i = 0; i < row.labels.size(); ++i) {
            EXPECT_TRUE(t.active("FreeSpinButton"));
            EXPECT_EQ(g.FreeSpinText.text(), row.labels[i]);
            // The last label has no spin after it: three labels mean two spins, from 3 down to 1.
            if (i + 1 == row.labels.size()) break;
            tap(t, "FreeSpinButton");
            // The reduced count is already saved when the spin begins, not when the wheel stops,
            // so quitting during the turn does not give the spin back.
            EXPECT_EQ(t.store.getInt("FreeSpin"), g.FreeSpin);
            t.advance(4.5);
            // The spin ended in the win window. Only taking the prize returns to the wheel, where
            // the label and button can be checked again.
            takeWheelPrize(t);
        }
    }
    // The last free spin hides the button and leaves the label as it was.
    TestGame t(phone("ru"), kContent);
    t.finishTutorial();
    t.store.setInt("FreeSpin", 1);
    t.startPlaying();
    tap(t, "RuletkaButton");
    tap(t, "FreeSpinButton");
    EXPECT_EQ(t.g().FreeSpin, 0);
    EXPECT_FALSE(t.active("FreeSpinButton"));
    EXPECT_EQ(t.g().FreeSpinText.text(), "1 Вращение");
}

TEST(Roulette, ASpinTurnsTheWheelForFourAndAHalfSecondsThenShowsTheWin) {
    TestGame t(phone(), kContent);
    t.startPastTutorial();
    MainScript& g = t.g();
    tap(t, "RuletkaButton");
    EXPECT_TRUE(g.RuletkaMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.RuletkaActiveBool);
    // Sounds are compared with counts taken here, since opening the wheel may already have played
    // some.
    const uint32_t spins = g.SpinSound.plays();
    const uint32_t fanfares = g.RewardSound.plays();
    // Clearing the previous sector keeps the rule against repeats from rejecting the 7 prepared on
    // the next line.
    g.RuletkaRandom = -1;
    drawNext(g, 7);
    tap(t, "FreeSpinButton");

    EXPECT_TRUE(t.active("Spin_UI_Blocker"));
    EXPECT_TRUE(g.SpinAnimator.getBool("Prize7"));
    EXPECT_EQ(t.store.getInt("RuletkaRandom"), 7);
    EXPECT_EQ(g.SpinSound.plays(), spins + 1);
    const float start = g.Spin_SC.Wheel.eulerAngles().z;
    t.advance(2.0);
    EXPECT_GT(std::abs(g.Spin_SC.Wheel.eulerAngles().z - start), 1.0f) << "the wheel is not turning";
    // 2.0 + 2.45 = 4.45 seconds, just short of the end: the turn must still be running and the win
    // window still closed. The 0.05 seconds that follow complete the 4.5.
    t.advance(2.45);
    EXPECT_TRUE(g.SpinAnimator.getBool("Prize7"));
    EXPECT_FALSE(g.RuletkaWinMenuAnimator.getBool("Active"));

    t.advance(0.05);
    EXPECT_FALSE(g.SpinAnimator.getBool("Prize7"));
    EXPECT_FALSE(g.RuletkaMenuAnimator.getBool("Active"));
    // The wheel's window is closed but the wheel still counts as in use. This flag is what lets a
    // prize window reopen the wheel when it closes.
    EXPECT_TRUE(g.RuletkaActiveBool);
    EXPECT_TRUE(g.RuletkaWinMenuAnimator.getBool("Active"));
    EXPECT_FALSE(t.active("Spin_UI_Blocker"));
    EXPECT_FALSE(g.routines().running("RuletkaVoidIE"));
    EXPECT_EQ(g.RewardSound.plays(), fanfares + 1);
    // The wheel rests with sector 7 under the pointer.
    t.advance(0.1);
    EXPECT_NEAR(g.Spin_SC.Wheel.eulerAngles().z, SpinWheelSC::restAngle(7), 0.01f);
    // Twelve sectors share the circle, 30 degrees each, so sector 7 rests at 7 x 30 = 210.
    EXPECT_NEAR(SpinWheelSC::restAngle(7), 210.0f, 1e-4f);

    // The rays behind the windows turn by Speed on every fixed tick.
    const float rays = g.RuletkaWinWindowSpin_SC.Luchi.eulerAngles().z;
    t.advance(0.2);  // ten fixed ticks
    // The remainder folds the difference into -180 to 180, so a turn from 0.5 to 359.5 degrees
    // still reads as -1 and not 359. Ten ticks for -1 degree make -0.1 a tick.
    EXPECT_NEAR(std::remainder(g.RuletkaWinWindowSpin_SC.Luchi.eulerAngles().z - rays, 360.0f), -1.0f, 1e-3f);
}

TEST(Roulette, NoSectorComesTwiceInARowAlsoAfterARestart) {
    // Across installations every sector can come first, 0 and 11 included.
    std::set<int32_t> firsts;
    // Each seed stands for another new installation. The loop stops as soon as all twelve sectors
    // have come first, and 200 seeds is the limit before the test gives up.
    for (uint64_t seed = 1; seed <= 200 && firsts.size() < 12; ++seed) {
        TestGame t(phone(), kContent, seed);
        t.finishTutorial();
        t.start();
        t.g().RuletkaOpen();
        t.g().FreeSpinVoid();
        t.advance(4.5);
        firsts.insert(t.g().RuletkaRandom);
    }
    EXPECT_EQ(firsts.size(), 12u);

    // A run of spins never repeats the previous sector.
    TestGame t(phone(), kContent);
    t.finishTutorial();
    // A gem spin costs 5, so this pays for all 40 spins without relying on gems won along the way.
    t.store.setInt("PremMoney", 5 * 40);
    t.startPlaying();
    MainScript& g = t.g();
    g.RuletkaOpen();
    // No sector is -1, so the first spin has nothing to clash with.
    int32_t last = -1;
    for (int i = 0; i < 40; ++i) {
        g.RuletkaForPrem();
        t.advance(4.5);
        EXPECT_NE(g.RuletkaRandom, last) << "spin " << i;
        last = g.RuletkaRandom;
        takeWheelPrize(t);
    }

    // The sector saved by an earlier run is excluded from the first spin of the next, even when
    // the draw lands on it (as the same draw does on a fresh installation).
    for (bool savedBefore : {false, true}) {
        SCOPED_TRACE(savedBefore ? "sector 5 saved by the last run" : "fresh installation");
        // Declared before the game that uses it, so it is destroyed after that game.
        MemoryStore saved;
        if (savedBefore) saved.setInt("RuletkaRandom", 5);
        TestGame next(saved, phone(), kContent);
        next.start();
        next.g().RuletkaOpen();
        // The draw is prepared by hand here because spinTo would set the previous sector to -1 and
        // so erase the very exclusion being tested.
        drawNext(next.g(), 5);
        next.g().FreeSpinVoid();
        next.advance(4.5);
        // One check serves both cases: with 5 saved the result must be some other sector, while a
        // fresh installation must land on 5 as drawn.
        EXPECT_EQ(next.g().RuletkaRandom == 5, !savedBefore);
    }
}

TEST(Roulette, EachSectorShowsItsPrizeOnItsFace) {
    struct Row {
        int32_t sector;
        const char* face;
        const char* label;  // English
        float coins;
        int32_t gems;
        int32_t seconds;
    };
    const Row rows[] = {
        {0, "RWM_DoubleMoney", "Extra 2x Boost\nFor 60 Seconds", 0, 0, 60},
        {1, "RWM_Money", "25K", 25000, 0, 0},
        {2, "RWM_PremMoney", "8", 0, 8, 0},
        {3, "RWM_DoubleMoney", "Extra 2x Boost\nFor 120 Seconds", 0, 0, 120},
        {4, "RWM_Money", "5K", 5000, 0, 0},
        {5, "RWM_PremMoney", "2", 0, 2, 0},
        {6, "RWM_DoubleMoney", "Extra 2x Boost\nFor 30 Seconds", 0, 0, 30},
        {7, "RWM_Money", "100K", 100000, 0, 0},
        {8, "RWM_PremMoney", "4", 0, 4, 0},
        {9, "RWM_DoubleMoney", "Extra 2x Boost\nFor 90 Seconds", 0, 0, 90},
        {10, "RWM_Money", "250K", 250000, 0, 0},
        {11, "RWM_PremMoney", "6", 0, 6, 0},
    };
    const char* faces[] = {"RWM_DoubleMoney", "RWM_Money", "RWM_PremMoney"};
    TestGame t(phone(), kContent);
    t.startPastTutorial();
    MainScript& g = t.g();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "sector " << row.sector);
        // One game runs through all twelve rows, so the amounts and records left by the row before
        // are cleared. Otherwise a leftover coin amount could show up in a gem row, which expects
        // zero coins.
        g.MoneyKoef = 0;
        g.PremPrizeInt = 0;
        g.DM_Koef = 0;
        for (const char* owed : {"RuletkaMoneyPending", "PremPrizePending", "RuletkaTimePending"}) t.store.remove(owed);
        // Counted before the spin, so that the saves made at its start and at its end both fall
        // into the difference.
        const uint64_t flushes = t.store.flushes();
        spinTo(t, row.sector);
        // Checks all three faces, so a face left active from the previous spin fails the row too.
        for (const char* f : faces) EXPECT_EQ(t.active(f), std::string(f) == row.face) << f;
        // The coin label's node name has no underscore before Text, while the other two faces
        // follow the pattern of face name plus Prize_Text.
        const std::string labelNode =
            std::string(row.face) == "RWM_Money" ? "RWM_MoneyPrizeText" : std::string(row.face) + "Prize_Text";
        EXPECT_EQ(t.text(labelNode), row.label);
        EXPECT_EQ(g.MoneyKoef, row.coins);
        EXPECT_EQ(g.PremPrizeInt, row.gems);
        EXPECT_EQ(g.DM_Koef, row.seconds);
        // The spin saves the prize it owes at once, the double-income prize once more at its
        // end; nothing is credited by the spin.
        EXPECT_EQ(t.store.flushes(), flushes + (row.seconds ? 2 : 1));
        // Under the win window's own records, apart from the prize windows'.
        EXPECT_EQ(t.store.has("RuletkaMoneyPending"), row.coins != 0);
        EXPECT_EQ(t.store.has("PremPrizePending"), row.gems != 0);
        EXPECT_EQ(t.store.has("RuletkaTimePending"), row.seconds != 0);
        EXPECT_FALSE(t.store.has("MoneyPrizePending") || t.store.has("DoubleTimePending"));
        // Pays this row's prize and returns to the wheel, ready for the next sector.
        takeWheelPrize(t);
    }

    // The Russian double-income face.
    TestGame ru(phone("ru"), kContent);
    ru.startPastTutorial();
    spinTo(ru, 3);
    EXPECT_EQ(ru.g().RWM_DoubleMoneyPrize_Text.text(), "Выигрыш доп. ускорение 2х на 120 сек.");
    EXPECT_EQ(ru.g().RWM_DoubleMoneyPrize_Text.fontSize(), 78.0f);
}

TEST(Roulette, PlainTakesPayAndReturnToTheWheel) {
    TestGame t(phone(), kContent);
    t.startPastTutorial();
    MainScript& g = t.g();

    // Sector 10: 250,000 coins, rolling up on the display.
    spinTo(t, 10);
    float money = g.Money;
    uint64_t flushes = t.store.flushes();
    tap(t, "RWM_MoneyTakeButton");
    EXPECT_EQ(g.Money, money + 250000);
    EXPECT_EQ(t.store.getFloat("Money"), g.Money);
    // The displayed sum moves towards the real one in steps of the gap divided by the frame rate:
    // at 50 frames a second, a gap of 250,000 gives steps of 5,000. No time passes between the tap
    // and this check, so the gap is still whole.
    EXPECT_EQ(g.MoneyVidZnKoef, (g.Money - g.MoneyVidZn) / g.fps);
    EXPECT_EQ(t.store.flushes(), flushes + 1);
    EXPECT_FALSE(g.RuletkaWinMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.RuletkaMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.routines().running("MoneyTakeAnimVoidIE"));

    // Sector 2: 8 gems, saved and flushed.
    spinTo(t, 2);
    const int32_t gems = g.PremMoney;
    // Taken again after the spin, which flushes on its own account; only the take's single flush
    // may be counted.
    flushes = t.store.flushes();
    tap(t, "RWM_PremMoneyTakeButton");
    EXPECT_EQ(g.PremMoney, gems + 8);
    EXPECT_EQ(t.store.getInt("PremMoney"), g.PremMoney);
    EXPECT_EQ(g.PremMoneyText.text(), std::to_string(g.PremMoney));
    EXPECT_EQ(t.store.flushes(), flushes + 1);
    EXPECT_TRUE(g.RuletkaMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.routines().running("AlmazTakeAnimVoidIE"));

    // Sector 3 with 10 s of double income left: 130 s.
    spinTo(t, 3);
    // Set after the spin, so the 4.5 seconds of turning cannot eat into the 10. The prize adds to
    // what is left: 10 + 120 = 130 seconds, shown as 00:02:10.
    g.DoubleTime = 10;
    tap(t, "RWM_DoubleMoneyTakeButton");
    EXPECT_EQ(g.DoubleTime, 130);
    EXPECT_EQ(t.store.getInt("DoubleTime"), 130);
    EXPECT_EQ(g.FixedMoneyKoef, 2);
    EXPECT_TRUE(t.active("TimeDmPanel"));
    EXPECT_TRUE(t.active("x2DmPanel"));
    EXPECT_FALSE(t.active("x1DmPanel"));
    EXPECT_EQ(g.DoubleTimeText.text(), "00:02:10");
    EXPECT_TRUE(g.RuletkaMenuAnimator.getBool("Active"));
    EXPECT_FALSE(g.RuletkaWinMenuAnimator.getBool("Active"));
}

TEST(Roulette, AdTakesDoubleThePrizeThroughThePrizeWindows) {
    struct Row {
        const char* language;
        int32_t sector;
        const char* button;
        // A pointer to member lets each row name the window it expects; it is read from the
        // running game with g.*row.window.
        AnimatorRef MainScript::*window;  // the prize window that opens
        const char* gemsText;             // its text, for the gem window
        float coins;
        int32_t gems;
        int32_t seconds;
    };
    // The amounts are twice those on the wheel: sector 10 gives 2 x 250,000 = 500,000 coins,
    // sector 2 gives 2 x 8 = 16 gems, sector 9 gives 2 x 90 = 180 seconds. The Russian rows also
    // cover two plural forms, for 4 and for 12 and 16.
    const Row rows[] = {
        {"en", 10, "RWM_MoneyAdsTakeButton", &MainScript::MoneyPrizeMenuAnimator, nullptr, 500000, 0, 0},
        {"ru", 2, "RWM_PremMoneyAdsTakeButton", &MainScript::PremMoneyPrizeMenuAnimator, "Награда 16 алмазов!", 0, 16,
         0},
        {"ru", 5, "RWM_PremMoneyAdsTakeButton", &MainScript::PremMoneyPrizeMenuAnimator, "Награда 4 алмаза!", 0, 4, 0},
        {"ru", 11, "RWM_PremMoneyAdsTakeButton", &MainScript::PremMoneyPrizeMenuAnimator, "Награда 12 алмазов!", 0, 12,
         0},
        {"en", 8, "RWM_PremMoneyAdsTakeButton", &MainScript::PremMoneyPrizeMenuAnimator, "8 Gems Rewarded", 0, 8, 0},
        {"en", 9, "RWM_DoubleMoneyAdsTakeButton", &MainScript::DoubleMoneyPrizeMenuAnimator, nullptr, 0, 0, 180},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.language << " sector " << row.sector);
        TestGame t(phone(row.language), kContent);
        t.startPastTutorial();
        MainScript& g = t.g();
        spinTo(t, row.sector);
        // These baselines are read after the spin, which has already flushed and played its own
        // fanfare; what follows belongs to the ad and the prize window.
        const float money = g.Money;
        const int32_t gems = g.PremMoney;
        const uint64_t flushes = t.store.flushes();
        const uint32_t fanfares = g.RewardSound.plays();
        tap(t, row.button);
        // The tap only starts the ad. The prize is doubled when the ad finishes, so the test stops
        // here if none came up.
        ASSERT_TRUE(t.ads.onScreen().has_value());
        t.ads.finish();

        EXPECT_FALSE(g.RuletkaWinMenuAnimator.getBool("Active"));
        EXPECT_TRUE((g.*row.window).getBool("Active"));
        if (row.gemsText) {
            EXPECT_EQ(g.PremMoneyPrizeText.text(), row.gemsText);
        }
        EXPECT_EQ(g.RewardSound.plays(), fanfares + 1);
        EXPECT_EQ(g.Money, money);  // coins wait for the prize window's close
        if (row.coins) {
            EXPECT_EQ(g.MoneyKoef, row.coins);
            EXPECT_EQ(shortCoinText(g.MoneyKoef), "500.0K");
        }
        if (row.gems) {
            // Gems are credited at once, before their window shows.
            EXPECT_EQ(g.PremPrizeInt, row.gems);
            EXPECT_EQ(g.PremMoney, gems + row.gems);
            EXPECT_EQ(t.store.getInt("PremMoney"), g.PremMoney);
            EXPECT_EQ(t.store.flushes(), flushes + 1);
        }
        if (row.seconds) {
            EXPECT_EQ(g.DM_Koef, row.seconds);
        }
    }
}

TEST(Roulette, WithoutAnAdTheWinWindowStaysForAPlainTake) {
    TestGame t({}, kContent);
    t.startPastTutorial();  // not a phone: no ad can show
    MainScript& g = t.g();
    spinTo(t, 10);
    tap(t, "RWM_MoneyAdsTakeButton");
    EXPECT_EQ(g.Nehvatka_Text.text(), "Wait for the ad to load");
    EXPECT_TRUE(g.RuletkaWinMenuAnimator.getBool("Active"));
    // The refused ad leaves the pending amount undoubled, so the plain take below pays 250,000 and
    // not 500,000.
    EXPECT_EQ(g.MoneyKoef, 250000);
    const float money = g.Money;
    tap(t, "RWM_MoneyTakeButton");
    EXPECT_EQ(g.Money, money + 250000);
}

TEST(Roulette, GemAndAdSpins) {
    struct Row {
        const char* language;
        int32_t gems;
        bool spins;
        const char* notice;
    };
    // The price is 5 gems: exactly 5 is enough and leaves 0, while 4 is one short, so the spin is
    // refused and the gems stay untouched.
    const Row rows[] = {
        {"en", 5, true, ""},
        {"en", 4, false, "Not enough gems"},
        {"ru", 4, false, "Не хватает алмазов"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.language << " " << row.gems << " gems");
        TestGame t(phone(row.language), kContent);
        t.finishTutorial();
        t.store.setInt("PremMoney", row.gems);
        t.startPlaying();
        MainScript& g = t.g();
        tap(t, "RuletkaButton");
        const uint32_t taps = g.TapSound.plays();
        tap(t, "RuletkaForPremButton");
        // Checked right after the tap with no time advanced, so a spin that started is still
        // turning.
        EXPECT_EQ(g.routines().running("RuletkaVoidIE"), row.spins);
        EXPECT_EQ(g.PremMoney, row.spins ? row.gems - 5 : row.gems);
        EXPECT_EQ(t.store.getInt("PremMoney"), g.PremMoney);
        EXPECT_EQ(g.PremMoneyText.text(), std::to_string(g.PremMoney));
        EXPECT_EQ(g.Nehvatka_Text.text(), row.notice);
        EXPECT_EQ(g.TapSound.plays(), taps + 1);
        EXPECT_TRUE(g.RuletkaMenuAnimator.getBool("Active"));
    }

    // A watched ad spins, with no reward sound of its own; an ad closed early does not.
    TestGame t(phone(), kContent);
    t.startPastTutorial();
    MainScript& g = t.g();
    tap(t, "RuletkaButton");
    tap(t, "RuletkaForAdsButton");
    EXPECT_EQ(g.AdsString, "RuletkaForAds");
    t.ads.close();
    EXPECT_FALSE(g.routines().running("RuletkaVoidIE"));
    t.advance(2.5);  // the network loads the next video
    tap(t, "RuletkaForAdsButton");
    // Read after the ad was opened, so the comparison covers only what finishing it plays.
    const uint32_t fanfares = g.RewardSound.plays();
    t.ads.finish();
    EXPECT_TRUE(g.routines().running("RuletkaVoidIE"));
    EXPECT_EQ(g.RewardSound.plays(), fanfares);
    // The ad paid for the spin, so the free spins are still all there.
    EXPECT_EQ(g.FreeSpin, 3);
}

TEST(Roulette, ClosingTheWheelEndsItsUse) {
    TestGame t(phone(), kContent);
    t.startPastTutorial();
    MainScript& g = t.g();
    const uint32_t taps = g.TapSound.plays();
    const uint32_t windows = g.WindowSound.plays();
    tap(t, "RuletkaButton");
    EXPECT_EQ(g.TapSound.plays(), taps + 1);
    EXPECT_EQ(g.WindowSound.plays(), windows + 1);
    // Set once the wheel is open, so that it is the close that meets the due interstitial.
    g.AdsReady = 1;  // an interstitial is due
    tap(t, "RuletkaCloseButton");
    EXPECT_FALSE(g.RuletkaMenuAnimator.getBool("Active"));
    // Unlike the end of a spin, which hides the wheel but keeps this flag set, the player's close
    // clears it, so a later prize window has no wheel to bring back.
    EXPECT_FALSE(g.RuletkaActiveBool);
    EXPECT_EQ(g.TapSound.plays(), taps + 2);
    EXPECT_EQ(t.ads.onScreen(), AdType::Interstitial) << "the close shows the due interstitial";
    EXPECT_TRUE(g.OptimizeBool) << "the close runs the scene optimisation";
}

}  // namespace
}  // namespace th
