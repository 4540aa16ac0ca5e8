// What the last run still owed is credited at the next start, once, with a notice in the
// player's language: every window's own record, the keys of saves from before each window had
// its own, a calendar day shown and not pressed; and no credit can make a balance infinite.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/owed.hpp"
#include "core/saved.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kSmall = test::contentDir("small");
constexpr float kFloatMax = std::numeric_limits<float>::max();

// One state of storage left by a last run, and what the next start must make of it. The amounts
// are added to the test's starting balances, so 36100 coins on top of 1000 must read 37100.
struct Owed {
    const char* name;
    void (*put)(Store&);
    float coins;
    int32_t gems, seconds, spins;
    // nullptr in both languages means that no notice may appear.
    const char* en;
    const char* ru;
};

const Owed kOwed[] = {
    {"a level-up reward", [](Store& s) { s.setFloat("LvlUpPending", 36100); }, 36100, 0, 0, 0,
     "Restored from your last visit: +36.1K coins", "Восстановлено с прошлого визита: +36.1K монет"},
    {"every window at once",
     [](Store& s) {
         // The four coin records add up to 36100 + 60100 + 1000 + 25000 = 122200, shown as
         // +122.2K. The two records of seconds give 60 + 240 = 300, and one notice covers
         // everything.
         s.setFloat("LvlUpPending", 36100);
         s.setFloat("MoneyPrizePending", 60100);
         s.setFloat("OfflineDohodPending", 1000);
         s.setFloat("RuletkaMoneyPending", 25000);
         s.setInt("PremPrizePending", 8);
         s.setInt("RuletkaTimePending", 60);
         s.setInt("DoubleTimePending", 240);
     },
     122200, 8, 300, 0, "Restored from your last visit: +122.2K coins, +8 gems, +300 seconds of double income",
     "Восстановлено с прошлого визита: +122.2K монет, +8 алмазов, +300 секунд двойного дохода"},
    // Saves written before each window had its own key: the level-up's and the wheel's coins
    // under the coin prize window's key, the wheel's seconds under the prize window's.
    {"an older save's keys",
     [](Store& s) {
         s.setFloat("MoneyPrizePending", 25000);
         // One second and two gems also test the word forms: English needs the singular "second",
         // and Russian has separate forms for 1 and 2.
         s.setInt("DoubleTimePending", 1);
         s.setInt("PremPrizePending", 2);
     },
     25000, 2, 1, 0, "Restored from your last visit: +25.0K coins, +2 gems, +1 second of double income",
     "Восстановлено с прошлого визита: +25.0K монет, +2 алмаза, +1 секунда двойного дохода"},
    {"a calendar day of gems shown, never pressed", [](Store& s) { s.setInt("DayRewardPending", 3); }, 0, 15, 0, 0,
     "Restored from your last visit: +15 gems", "Восстановлено с прошлого визита: +15 алмазов"},
    {"a calendar day of spins", [](Store& s) { s.setInt("DayRewardPending", 1); }, 0, 0, 0, 3,
     "Restored from your last visit: +3 free spins", "Восстановлено с прошлого визита: +3 бесплатных вращения"},
    {"a calendar day of seconds", [](Store& s) { s.setInt("DayRewardPending", 4); }, 0, 0, 300, 0,
     "Restored from your last visit: +300 seconds of double income",
     "Восстановлено с прошлого визита: +300 секунд двойного дохода"},
    {"a few coins", [](Store& s) { s.setFloat("OfflineDohodPending", 21); }, 21, 0, 0, 0,
     "Restored from your last visit: +21 coins", "Восстановлено с прошлого визита: +21 монета"},
    {"damaged amounts are dropped, not credited",
     [](Store& s) {
         // Three kinds of damage: an amount that is not finite, a negative one, and a day beyond
         // the calendar's 0 to 6. With nothing left to credit, the notice has to stay closed too.
         s.setFloat("MoneyPrizePending", std::numeric_limits<float>::infinity());
         s.setInt("PremPrizePending", -5);
         s.setInt("DayRewardPending", 9);
     },
     0, 0, 0, 0, nullptr, nullptr},
};

// Starts twice on the same store: the first start must credit and clear the records, the second
// must find nothing more to pay.
TEST(Owed, AStartCreditsWhatTheLastRunOwedOnceAndSaysSo) {
    for (const Owed& o : kOwed) {
        for (const char* lang : {"en", "ru"}) {
            SCOPED_TRACE(std::string(o.name) + ", " + lang);
            KillableStore store;
            store.setInt("ObuchClick", 50);
            store.setInt("AgreementInt", 1);
            store.setFloat("Money", 1000);
            store.setInt("PremMoney", 10);
            // Zero, so whatever the game holds after the start came from the records.
            store.setInt("DoubleTime", 0);
            store.setInt("FreeSpin", 1);
            store.flush();
            o.put(store);
            store.flush();
            {
                TestGame t(store, test::device(lang), kSmall);
                t.start();
                MainScript& g = t.g();
                // Checked straight after the start, before time advances and income can add to the
                // balance.
                EXPECT_EQ(g.Money, 1000 + o.coins);
                EXPECT_EQ(g.PremMoney, 10 + o.gems);
                EXPECT_EQ(g.DoubleTime, o.seconds);
                EXPECT_EQ(g.FreeSpin, 1 + o.spins);
                EXPECT_EQ(g.FixedMoneyKoef, o.seconds ? 2 : 1) << "restored seconds run at once";
                // A record still stored after its credit would be paid again at the next start.
                for (const owed::Record& r : owed::kRecords) EXPECT_FALSE(store.has(r.key)) << r.key;
                EXPECT_FALSE(store.has("DayRewardPending"));
                t.advance(6);  // the notice comes as the loading screen ends
                const char* said = std::string(lang) == "ru" ? o.ru : o.en;
                if (said) {
                    EXPECT_EQ(t.text("Nehvatka_Text"), said);
                    EXPECT_TRUE(g.NehvatkaAnimator.getBool("Active"));
                } else {
                    EXPECT_FALSE(g.NehvatkaAnimator.getBool("Active"));
                }
                store.kill();  // the credit reached storage with the end of the records
            }
            TestGame again(store, test::device(lang), kSmall);
            // Goes past the loading screen, where a notice would have appeared, so the closed
            // window checked below means there was none.
            again.startPlaying();
            EXPECT_EQ(again.g().Money, 1000 + o.coins) << "credited once";
            EXPECT_EQ(again.g().PremMoney, 10 + o.gems);
            EXPECT_FALSE(again.g().NehvatkaAnimator.getBool("Active"));
        }
    }
}

// A kill with the calendar open: its day's mark and its reward reach storage together, so the
// next start pays the day it will not show again.
TEST(Owed, ACalendarDayShownAndNotPressedIsPaidAtTheNextStart) {
    // With a pause the mark must be stored. Without one either outcome is allowed, as long as mark
    // and reward agree.
    for (bool pausedFirst : {true, false}) {
        SCOPED_TRACE(pausedFirst ? "paused, then killed" : "killed at once");
        KillableStore store;
        store.setInt("ObuchClick", 50);
        store.setInt("AgreementInt", 1);
        // Yesterday for the test's clock, so the calendar moves on from the stored day 2 to day 3.
        store.setString("date", "12/22/2026");
        store.setInt("DayReward", 2);  // today is day 3: 15 gems
        store.flush();
        {
            TestGame t(store, {}, kSmall);
            t.startPlaying();
            // Without the calendar open, the kill would not test a day that was shown and left
            // unpressed.
            ASSERT_TRUE(t.g().DailyMenuReward.activeSelf());
            ASSERT_EQ(t.g().DayReward, 3);
            if (pausedFirst) t.app->pause(true);
            store.kill();
        }
        const bool marked = store.getInt("DayRewardGet_3") == 1;  // on storage when the game ended
        TestGame t(store, {}, kSmall);
        t.startPlaying();
        // No gems were stored, so the balance is exactly the day's 15 or nothing.
        EXPECT_EQ(t.g().PremMoney, marked ? 15 : 0) << "the mark and the reward come together";
        EXPECT_EQ(t.g().DailyMenuReward.activeSelf(), !marked) << "an unmarked day is offered again";
        // Reads as "a pause implies a mark": it fails just when the game was paused and the day is
        // still unmarked.
        EXPECT_TRUE(marked || !pausedFirst) << "a pause stores the mark";
    }
}

// Each row brings a balance near the top of the float range and a credit that would carry it to
// infinity. The balance must stop at the largest float, on screen and on storage as well as in
// memory.
TEST(Owed, NoCoinCreditGoesPastTheLargestFloat) {
    struct Row {
        const char* name;
        float money;
        void (*act)(TestGame&);
    };
    const Row rows[] = {
        {"an owed prize", 3.4e38f,
         [](TestGame& t) {
             // 3.4e38 + 3.4e38 is 6.8e38, about twice the largest float of roughly 3.4028e38.
             t.g().MoneyKoef = 3.4e38f;
             t.g().MoneyPrizeVoid();
             test::tap(t, "MoneyPrizeTakeButton");
         }},
        {"the income tick", 3e38f,
         [](TestGame& t) {
             // Here the credit overflows before it is added, since 3e38 doubled is 6e38.
             t.g().FixedMoney = 3e38f;
             t.g().FixedMoneyKoef = 2;
             t.advance(2);
         }},
        {"a tap", kFloatMax,
         [](TestGame& t) {
             // The balance is already at its top, so the tap must leave it there.
             t.g().TapCost = 3e38f;
             test::tap(t, "TapButton");
         }},
        {"the offline income, doubled", 3.4e38f,
         [](TestGame& t) {
             t.g().offline.Dohod = 3.4e38f;
             t.g().offline.OfflineDohodMenu.setActive(true);
             t.g().offline.OfflineDohodAnimator.setBool("Active", true);
             t.g().AdsString = "DoubleOfflineDohod";
             // Applies the ad's reward directly, with no ad shown; the string set above selects
             // it. The doubled amount, 6.8e38, is then collected through the coin prize window.
             t.g().AdsReward();
             test::tap(t, "MoneyPrizeTakeButton");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KillableStore store;
        TestGame t(store, test::phone(), kSmall);
        t.startPastTutorial();
        // Set in the running game, after the start, so the row does not depend on how such a
        // balance is loaded.
        t.g().Money = r.money;
        t.g().MoneyVidZn = r.money;
        r.act(t);
        t.advance(0.5);
        EXPECT_EQ(t.g().Money, kFloatMax);
        EXPECT_EQ(t.text("Money_Text").find("inf"), std::string::npos) << t.text("Money_Text");
        t.app->pause(true);
        // An infinite value must not reach storage either, and the next start has to accept the
        // largest float as a valid balance.
        EXPECT_EQ(store.getFloat("Money"), kFloatMax);
        store.kill();
        TestGame next(store, test::phone(), kSmall);
        next.start();
        EXPECT_EQ(next.g().Money, kFloatMax) << "read back, not taken for absent";
    }
}

}  // namespace
}  // namespace th
