// Offline income on the real game: the absence measured from "LastSession", the window with
// the time away and the amount, taking it, doubling it through an ad, and a new check while the
// window is still open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/saved.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::phone;
using test::TestGame;

const std::string kContent = test::contentDir("small");

// A game past its loading screen, on an Android phone so the demonstration network has ads.
struct Offline {
    TestGame t{phone(), kContent};
    Offline() { t.startPlaying(); }
    MainScript& g() { return t.g(); }

    // The player comes back `seconds` after the last recorded moment (the focus event).
    void backAfter(int64_t seconds) { backWith(dateTimeText(t.clock.now().plusSeconds(-seconds))); }
    void backWith(const std::string& lastSession) {
        t.store.setString("LastSession", lastSession);
        t.app->focus(true);
    }
    bool open() {
        return g().offline.OfflineDohodAnimator.getBool("Active") && g().offline.OfflineDohodMenu.activeInHierarchy();
    }
    // The coin icon shown after the amount, if any.
    std::optional<size_t> coin() {
        const auto& c = g().offline.CoinsOfflineDohod;
        std::optional<size_t> shown;
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i].activeSelf()) {
                EXPECT_FALSE(shown) << "two coin icons";
                shown = i;
            }
        return shown;
    }
    void tap(const std::string& button) { test::tap(t, button); }
};

TEST(OfflineIncome, TheAbsenceDecidesTheWindowAndTheAmount) {
    struct Case {
        const char* name;
        float fixedMoney;
        int64_t away;             // seconds before now; ignored when `lastSession` is set
        const char* lastSession;  // a stored text instead of a computed moment
        bool opens;
        const char* time;
        const char* amount;
        float dohod;
        std::optional<size_t> coin;  // by the amount text's length: 4, 5, 6 characters
    };
    const Case cases[] = {
        {"179 s is too short", 100, 179, nullptr, false, "", "", 0, std::nullopt},
        {"180 s is enough", 100, 180, nullptr, true, "00:03:00", "1.8K", 1800, 0},
        {"600 coins are below the window", 10, 600, nullptr, false, "", "", 0, std::nullopt},
        {"two hours pay the 600 s limit", 50, 7200, nullptr, true, "02:00:00", "3.0K", 3000, 0},
        {"five days show 72 hours", 100, 5 * 86400, nullptr, true, "72:00:00", "6.0K", 6000, 0},
        {"five-character amount", 1000, 600, nullptr, true, "00:10:00", "60.0K", 60000, 1},
        {"six-character amount", 10000, 600, nullptr, true, "00:10:00", "600.0K", 600000, 2},
        {"millions", 100000, 600, nullptr, true, "00:10:00", "6.0M", 6000000, 0},
        {"the clock was set back", 1e6f, -3600, nullptr, false, "", "", 0, std::nullopt},
        {"a moment centuries ago", 100, 0, "1/1/0001 12:00:00 AM", true, "72:00:00", "6.0K", 6000, 0},
        {"a moment centuries ahead", 100, 0, "12/31/9999 11:59:59 PM", false, "", "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offline o;
        MainScript& g = o.g();
        g.FixedMoney = c.fixedMoney;
        g.FixedMoneyKoef = 2;  // double income running when the player left: not paid offline
        const float money = g.Money;
        if (c.lastSession) o.backWith(c.lastSession);
        else o.backAfter(c.away);
        EXPECT_EQ(o.open(), c.opens);
        EXPECT_EQ(g.Money, money) << "nothing is paid before the take";
        if (!c.opens) continue;
        EXPECT_EQ(g.offline.OfflineRealTimeText.text(), c.time);
        EXPECT_EQ(g.offline.OfflineIncomeText.text(), c.amount);
        EXPECT_EQ(g.offline.Dohod, c.dohod);
        EXPECT_EQ(o.coin(), c.coin);
    }
}

TEST(OfflineIncome, TakingPaysOnceRollsTheBalanceAndSaves) {
    Offline o;
    MainScript& g = o.g();
    g.FixedMoney = 50;
    o.backAfter(7200);
    ASSERT_TRUE(o.open());
    const float money = g.Money;
    const float pendingPrize = g.MoneyKoef;
    const auto flushes = o.t.store.flushes();
    const auto sounds = g.CoinsTakeSound.plays();
    o.t.clock.advance(30);  // the player reads the window for a while
    o.tap("OfflineDohodOtmenaButton");

    EXPECT_FALSE(o.open());
    EXPECT_EQ(g.Money, money + 3000);
    EXPECT_EQ(g.MoneyKoef, pendingPrize) << "a coin prize pending under the window keeps its amount";
    EXPECT_EQ(o.t.store.getFloat("Money"), g.Money);
    EXPECT_GT(g.MoneyVidZnKoef, 0) << "the balance display rolls up";
    EXPECT_EQ(o.t.store.getString("LastSession"), dateTimeText(o.t.clock.now()));
    EXPECT_EQ(o.t.store.flushes(), flushes + 1);
    EXPECT_EQ(g.CoinsTakeSound.plays(), sounds + 1);
    EXPECT_TRUE(g.CoinTakeAnimator.getBool("Active"));

    // Coming straight back pays nothing more.
    o.t.app->focus(false);
    o.t.app->focus(true);
    EXPECT_FALSE(o.open());
    EXPECT_EQ(g.Money, money + 3000);
}

TEST(OfflineIncome, OnlyAWatchedAdDoublesTheAmountIntoThePrizeWindow) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        Offline o;
        MainScript& g = o.g();
        g.FixedMoney = 100;
        o.backAfter(600);
        ASSERT_TRUE(o.open());
        const float money = g.Money;
        const std::string before = o.t.store.getString("LastSession");
        o.tap("OfflineDohodX2Button");
        EXPECT_EQ(g.AdsString, "DoubleOfflineDohod");
        ASSERT_EQ(o.t.ads.onScreen(), AdType::RewardedVideo);
        o.t.clock.advance(5);
        if (watched) o.t.ads.finish();
        else o.t.ads.close();

        EXPECT_EQ(o.open(), !watched);
        EXPECT_EQ(g.MoneyKoef, watched ? 12000.0f : 0.0f);
        EXPECT_EQ(g.MoneyPrizeMenuAnimator.getBool("Active"), watched);
        EXPECT_EQ(o.t.store.getString("LastSession"), watched ? dateTimeText(o.t.clock.now()) : before);
        EXPECT_EQ(g.Money, money) << "the prize window pays when it is closed";
        EXPECT_EQ(g.RewardSound.plays(), watched ? 1u : 0u) << "the prize window plays the reward sound once";
    }
}

// The page goes away again with the window open: the offer covers the whole absence since the
// moment that opened the window, never less than it showed, whatever the stored moment says now.
TEST(OfflineIncome, ASecondAbsenceWithTheWindowOpenAddsToTheOffer) {
    Offline o;
    MainScript& g = o.g();
    g.FixedMoney = 100;
    g.offline.OfflineTimeSeconds = 36000;  // ten hours
    o.backAfter(3600);
    ASSERT_EQ(g.offline.OfflineRealTimeText.text(), "01:00:00");
    ASSERT_EQ(g.offline.OfflineIncomeText.text(), "36.0K");

    auto awayAgain = [&](double seconds) {
        o.t.app->focus(false);
        o.t.app->pause(true);
        o.t.clock.advance(seconds);
        o.t.app->pause(false);
        o.t.app->focus(true);
    };
    awayAgain(1800);
    EXPECT_TRUE(o.open());
    EXPECT_EQ(g.offline.OfflineRealTimeText.text(), "01:30:00");
    EXPECT_EQ(g.offline.OfflineIncomeText.text(), "54.0K");
    EXPECT_EQ(g.offline.Dohod, 54000);
    EXPECT_EQ(o.t.store.getFloat("OfflineDohodPending"), 54000) << "owed as shown";

    // The income fell meanwhile: the time still grows, the amount stays as shown.
    g.FixedMoney = 1;
    awayAgain(600);
    EXPECT_EQ(g.offline.OfflineRealTimeText.text(), "01:40:00");
    EXPECT_EQ(g.offline.OfflineIncomeText.text(), "54.0K");
    // A clock set back shows no less either.
    o.t.clock.advance(-7200);
    o.t.app->focus(true);
    EXPECT_EQ(g.offline.OfflineRealTimeText.text(), "01:40:00");
    EXPECT_EQ(g.offline.OfflineIncomeText.text(), "54.0K");
    o.t.clock.advance(7200);

    const float money = g.Money;
    o.tap("OfflineDohodOtmenaButton");
    EXPECT_EQ(g.Money, money + 54000);
    EXPECT_FALSE(o.t.store.has("OfflineDohodPending"));
    // A later absence counts from the take again.
    g.FixedMoney = 100;
    awayAgain(600);
    EXPECT_EQ(g.offline.OfflineRealTimeText.text(), "00:10:00");
}

// The amount the window shows is owed from that moment: a game killed with the window open,
// with or without a pause first (the income tick rewriting "LastSession" meanwhile), credits it
// at the next start, once; one taken or handed to the coin prize window is not credited again.
TEST(OfflineIncome, TheShownAmountSurvivesAKillOnce) {
    struct Way {
        const char* name;
        std::function<void(TestGame&)> act;  // with the window open showing 72.0K
        float owed;                          // credited at the next start
    };
    const Way ways[] = {
        {"left open", [](TestGame&) {}, 72000},
        {"taken", [](TestGame& t) { test::tap(t, "OfflineDohodOtmenaButton"); }, 0},
        {"doubled by an ad, its prize window open",
         [](TestGame& t) {
             test::tap(t, "OfflineDohodX2Button");
             t.ads.finish();
             ASSERT_TRUE(t.g().MoneyPrizeMenuAnimator.getBool("Active"));
         },
         144000},
        {"away again for half an hour",
         [](TestGame& t) {
             t.app->focus(false);
             t.app->pause(true);
             t.clock.advance(1800);
             t.app->pause(false);
             t.app->focus(true);
             ASSERT_EQ(t.g().offline.OfflineIncomeText.text(), "90.0K");
         },
         90000},
    };
    for (const Way& w : ways) {
        for (bool pausedFirst : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (pausedFirst ? ", paused, then killed" : ", killed with no pause"));
            KillableStore store;
            store.setInt("ObuchClick", 50);
            store.setFloat("FixedMoney", 100);
            store.setInt("OfflineTimeSeconds", 36000);
            {
                TestGame t(store, phone(), kContent);
                // Two hours before the check at the end of the loading screen.
                store.setString("LastSession", dateTimeText(t.clock.now().plusSeconds(-7194)));
                t.startPlaying();
                ASSERT_TRUE(t.g().offline.OfflineDohodAnimator.getBool("Active"));
                ASSERT_EQ(t.g().offline.OfflineIncomeText.text(), "72.0K");
                w.act(t);
                t.advance(3);  // income ticks rewrite "LastSession"
                if (pausedFirst) t.app->pause(true);
                store.kill();
            }
            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(start == 0 ? "next start" : "the start after");
                const float kept = saved::getFloat(store, "Money", 600);  // what the last flush stored
                TestGame t(store, phone(), kContent);
                t.clock.advance(60);
                t.start();
                EXPECT_EQ(t.g().Money, kept + (start == 0 ? w.owed : 0));
                t.advance(6);
                EXPECT_FALSE(t.g().offline.OfflineDohodAnimator.getBool("Active"))
                    << "no second offer for the same absence";
                EXPECT_FALSE(store.has("OfflineDohodPending") || store.has("MoneyPrizePending"));
                store.kill();
            }
        }
    }
}

TEST(OfflineIncome, AMissingOrUnreadableMomentPaysNothing) {
    Offline o;
    MainScript& g = o.g();
    g.FixedMoney = 1000;
    o.t.store.remove("LastSession");
    o.t.app->focus(true);
    EXPECT_FALSE(o.open());
    EXPECT_EQ(g.offline.TSC.Seconds, 0);
    EXPECT_FALSE(o.t.store.has("LastSession"));

    o.backWith("yesterday, around noon");
    EXPECT_FALSE(o.open());
    EXPECT_EQ(g.offline.TSC.Seconds, 0);
    // The damaged text is replaced by now, so the next absence is measured from here.
    EXPECT_EQ(o.t.store.getString("LastSession"), dateTimeText(o.t.clock.now()));
    o.t.clock.advance(600);
    o.t.app->focus(true);
    EXPECT_TRUE(o.open());
    EXPECT_GE(g.offline.TSC.Seconds, 600);
    EXPECT_LE(g.offline.TSC.Seconds, 601) << "the clock's fraction of a second";
}

TEST(OfflineIncome, LeavingThePhoneAndComingBack) {
    // Quit, then start again five days later: the loading screen ends with the window.
    TestGame first(phone(), kContent);
    first.startPlaying();
    first.g().FixedMoney = 100;
    first.g().FixedMoneyToString();
    first.app->quit();

    TestGame later(first.memory, phone(), kContent);
    later.clock.advance(5 * 86400);
    later.startPlaying();
    MainScript& g = later.g();
    EXPECT_TRUE(g.offline.OfflineDohodAnimator.getBool("Active"));
    EXPECT_EQ(g.offline.OfflineRealTimeText.text(), "72:00:00");
    EXPECT_EQ(g.offline.OfflineIncomeText.text(), "6.0K");

    // Taken, then sent to the background for ten minutes: game time stands still meanwhile,
    // and the focus on return offers those ten minutes.
    test::takeCalendar(later);  // the new date's calendar opened above it
    std::string error;
    ASSERT_TRUE(later.app->tap(later.node("OfflineDohodOtmenaButton"), error)) << error;
    later.advance(2);
    later.app->focus(false);
    later.app->pause(true);
    later.clock.advance(600);
    later.app->pause(false);
    later.app->focus(true);
    EXPECT_TRUE(g.offline.OfflineDohodAnimator.getBool("Active"));
    // Ten minutes and the part of a second since the last income tick.
    EXPECT_EQ(g.offline.OfflineRealTimeText.text().substr(0, 7), "00:10:0") << g.offline.OfflineRealTimeText.text();
}

}  // namespace
}  // namespace th
