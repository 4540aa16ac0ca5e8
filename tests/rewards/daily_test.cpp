// The seven-day calendar across starts on different dates, its day rewards and the
// gems-for-ads limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards_support.hpp"

namespace th {
namespace {

using test::startOn;
using test::TestGame;

std::string mark(int d) { return "DayRewardGet_" + std::to_string(d); }
std::string highlight(int d) { return "DailyPanelBox_Type_2_" + std::to_string(d); }
std::string taken(int d) { return "DailyPanelBox_Type_3_" + std::to_string(d); }

// Which days the store marks taken, and which days show the taken mark.
std::vector<int> storedMarks(const Store& s) {
    std::vector<int> v;
    for (int d = 0; d < 7; ++d)
        if (s.getInt(mark(d)) == 1) v.push_back(d);
    return v;
}
// Shown within the calendar (which itself may be closed).
std::vector<int> shown(TestGame& t, std::string (*name)(int)) {
    std::vector<int> v;
    for (int d = 0; d < 7; ++d)
        if (t.scene().activeSelf(t.node(name(d)))) v.push_back(d);
    return v;
}
std::vector<int> shownMarks(TestGame& t) { return shown(t, taken); }
std::vector<int> shownHighlights(TestGame& t) { return shown(t, highlight); }

TEST(Daily, FirstStartsAndTheNextDate) {
    MemoryStore store;
    {
        auto t = startOn(store, 0);
        EXPECT_EQ(store.getString("date"), "12/23/2026");
        EXPECT_FALSE(t->active("DailyMenuReward"));
        EXPECT_FALSE(store.has("DayReward"));
    }
    {
        // The next date: day 1 is offered and day 0, never offered, counts as taken; both marks
        // are stored before any press.
        auto t = startOn(store, 1);
        EXPECT_EQ(t->g().DayReward, 1);
        EXPECT_EQ(store.getInt("DayReward"), 1);
        EXPECT_EQ(store.getString("date"), "12/24/2026");
        EXPECT_TRUE(t->active("DailyMenuReward"));
        EXPECT_EQ(shownHighlights(*t), std::vector<int>{1});
        EXPECT_EQ(shownMarks(*t), std::vector<int>{0});
        EXPECT_EQ(storedMarks(store), (std::vector<int>{0, 1}));

        // Only today's reward has a button on screen: three free spins, no window.
        t->advance(6);
        test::tap(*t, highlight(1));
        EXPECT_FALSE(t->active("DailyMenuReward"));
        EXPECT_EQ(t->g().FreeSpin, 6);
        EXPECT_EQ(store.getInt("FreeSpin"), 6);
        std::string error;
        EXPECT_FALSE(t->app->tap(t->node(highlight(2)), error)) << "a hidden day cannot be taken";
    }
    {
        // The same date again, whether the reward was taken or not: no window.
        auto t = startOn(store, 1);
        EXPECT_FALSE(t->active("DailyMenuReward"));
        EXPECT_EQ(t->g().DayReward, 1);
        EXPECT_EQ(shownMarks(*t), (std::vector<int>{0, 1}));
    }
}

TEST(Daily, LaterStartsOnTheDateOfTheFirstOpenNothing) {
    MemoryStore store;
    startOn(store, 0);
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        auto t = startOn(store, 0, true);
        EXPECT_FALSE(t->active("DailyMenuReward"));
        EXPECT_EQ(storedMarks(store), std::vector<int>{});
        EXPECT_FALSE(store.has("DayReward"));
        // Nothing covers the screen: the tap button takes the touch.
        std::string error;
        EXPECT_TRUE(t->app->tap(t->node("TapButton"), error)) << error;
    }
    // The next date then offers day 1 with day 0 taken, as after a single first start.
    auto next = startOn(store, 1);
    EXPECT_TRUE(next->active("DailyMenuReward"));
    EXPECT_EQ(shownHighlights(*next), std::vector<int>{1});
    EXPECT_EQ(shownMarks(*next), std::vector<int>{0});
    EXPECT_EQ(storedMarks(store), (std::vector<int>{0, 1}));
}

TEST(Daily, EachNewDateMovesOneDay) {
    struct Case {
        const char* name;
        const char* storedDate;  // the first start is on 12/23/2026
        int day;
        std::vector<int> marks;
        int today;
        std::vector<int> shown, stored;
    };
    const Case cases[] = {
        {"yesterday", "12/22/2026", 0, {0}, 1, {0}, {0, 1}},
        {"a week away", "12/16/2026", 2, {0, 1, 2}, 3, {0, 1, 2}, {0, 1, 2, 3}},
        {"the clock set back", "01/05/2027", 3, {0, 1, 2, 3}, 4, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"after day 6 the marks clear", "12/22/2026", 6, {0, 1, 2, 3, 4, 5, 6}, 0, {}, {0}},
        {"a stored day outside the week reads as day 0", "12/22/2026", 9, {}, 1, {0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        store.setString("date", c.storedDate);
        store.setInt("DayReward", c.day);
        for (int d : c.marks) store.setInt(mark(d), 1);
        store.setInt("PremAdsInt", 5);
        auto t = startOn(store, 0);
        MainScript& g = t->g();
        EXPECT_EQ(g.DayReward, c.today);
        EXPECT_EQ(store.getInt("DayReward"), c.today);
        EXPECT_TRUE(t->active("DailyMenuReward"));
        EXPECT_EQ(shownHighlights(*t), std::vector<int>{c.today});
        EXPECT_EQ(shownMarks(*t), c.shown);
        EXPECT_EQ(storedMarks(store), c.stored);
        // The gems-for-ads count starts again with the date.
        EXPECT_EQ(g.PremAdsInt, 0);
        EXPECT_EQ(store.getInt("PremAdsInt"), 0);
        EXPECT_EQ(g.PremMoneyDayliText1.text(), "0 / 5");
        EXPECT_EQ(g.PremMoneyDayliText2.text(), "0 / 5");
    }
}

TEST(Daily, EachDayPaysItsReward) {
    struct Case {
        int index;
        const char* coins;  // the coin prize window's text, or null when it stays closed
        int spins, gems;
        const char* gemText;
        int seconds;
        const char* language;
    };
    const Case cases[] = {
        {0, "50.0K", 0, 0, nullptr, 0, "en"},
        {1, nullptr, 3, 0, nullptr, 0, "en"},
        {2, "1.0M", 0, 0, nullptr, 0, "en"},
        {3, nullptr, 0, 15, "15 Gems Rewarded", 0, "en"},
        {3, nullptr, 0, 15, "Награда 15 алмазов!", 0, "ru"},
        {4, nullptr, 0, 0, nullptr, 300, "en"},
        {5, "5.0M", 0, 0, nullptr, 0, "en"},
        {6, nullptr, 0, 45, "45 Gems Rewarded", 0, "en"},
        {7, nullptr, 0, 0, nullptr, 0, "en"},
        {-1, nullptr, 0, 0, nullptr, 0, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.index) + " " + c.language);
        SystemInfo sys;
        sys.language = c.language;
        TestGame t(sys, test::kRewardsContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.DailyMenuReward.setActive(true);
        const float money = g.Money;
        const uint32_t rewardSounds = g.RewardSound.plays();
        t.invoke("DailyRewardVoid", c.index);
        EXPECT_FALSE(t.active("DailyMenuReward"));
        EXPECT_EQ(g.MoneyPrizeMenuAnimator.getBool("Active"), c.coins != nullptr);
        if (c.coins) {
            EXPECT_EQ(g.MoneyPrizeText.text(), c.coins);
        }
        EXPECT_EQ(g.FreeSpin, 3 + c.spins);
        EXPECT_EQ(g.PremMoney, c.gems);
        EXPECT_EQ(t.store.getInt("PremMoney"), c.gems);
        EXPECT_EQ(g.PremMoneyPrizeMenuAnimator.getBool("Active"), c.gemText != nullptr);
        if (c.gemText) {
            EXPECT_EQ(g.PremMoneyPrizeText.text(), c.gemText);
        }
        EXPECT_EQ(g.DoubleMoneyPrizeMenuAnimator.getBool("Active"), c.seconds > 0);
        if (c.seconds) {
            EXPECT_EQ(g.DoubleMoneyPrizeText.text(), "Extra 2x Boost\nFor 300 Seconds");
        }
        const bool pays = c.index >= 0 && c.index <= 6;
        EXPECT_EQ(g.RewardSound.plays(), rewardSounds + (pays ? 1u : 0u));
        // Coins and seconds wait for their window's close.
        EXPECT_EQ(g.Money, money);
        EXPECT_EQ(g.DoubleTime, 0);
        if (c.coins) {
            t.invoke("MoneyPrizeMenuClose");
            EXPECT_EQ(g.Money, money + g.MoneyKoef);
        }
    }
}

TEST(Daily, GemsForAdsFiveTimesADay) {
    KillableStore store;
    store.setInt("PremAdsInt", 4);
    auto t = startOn(store, 0, true, test::phone());
    MainScript& g = t->g();
    t->invoke("PremAdsVoid");
    ASSERT_EQ(t->ads.onScreen(), AdType::RewardedVideo);
    EXPECT_EQ(g.AdsString, "PremAdsDay");
    t->ads.finish();
    EXPECT_EQ(g.PremMoney, 4);
    EXPECT_EQ(g.PremAdsInt, 5);
    EXPECT_TRUE(g.PremMoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.PremMoneyPrizeText.text(), "4 Gems Rewarded");
    EXPECT_EQ(g.PremMoneyDayliText1.text(), "5 / 5");
    EXPECT_EQ(g.PremMoneyDayliText2.text(), "5 / 5");
    EXPECT_EQ(g.RewardSound.plays(), 1u);
    // Credited and flushed at once: a kill now keeps them.
    store.kill();
    EXPECT_EQ(store.getInt("PremMoney"), 4);
    EXPECT_EQ(store.getInt("PremAdsInt"), 5);

    t->invoke("PremMoneyPrizeMenuClose");
    EXPECT_FALSE(g.PremMoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.PremMoneyText.text(), "4");
    EXPECT_TRUE(g.routines().running("AlmazTakeAnimVoidIE"));

    // The sixth of the day: a notice, no ad.
    t->advance(2);
    t->invoke("PremAdsVoid");
    EXPECT_FALSE(t->ads.onScreen());
    EXPECT_EQ(g.Nehvatka_Text.text(), "That's all today!");
    EXPECT_EQ(g.PremMoney, 4);
}

}  // namespace
}  // namespace th
