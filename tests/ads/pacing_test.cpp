// Interstitial pacing on the real game: the three countdowns, which closes show a due
// interstitial, and the due flag's life in memory only.
#include <gtest/gtest.h>

#include <string>

#include "ads/support.hpp"

namespace th {
namespace {

using test::PastTutorial;

bool running(MainScript& g, const char* name) { return g.routines().running(name); }

TEST(Pacing, RestartingATimerStartsItsCountdownOverAndLeavesTheOthersRunning) {
    PastTutorial a;
    MainScript& g = a.g();
    a.t.advance(30);
    ASSERT_EQ(g.AdsReady, 1) << "start-up's 30 s timer";

    // The 30 s timer started twice, 10 s apart: due 30 s after the second start.
    g.AdsReady60sec();
    g.AdsReady30sec();
    EXPECT_EQ(g.AdsReady, 0);
    a.t.advance(10);
    g.AdsReady30sec();
    EXPECT_EQ(g.routines().count("AdsReady30secIE"), 1u);
    a.t.advance(29.9);
    EXPECT_EQ(g.AdsReady, 0);
    a.t.advance(0.2);
    EXPECT_EQ(g.AdsReady, 1);
    EXPECT_FALSE(running(g, "AdsReady30secIE")) << "a countdown ends itself";

    // The 60 s countdown was not touched by the restarts: it raises the flag at its own time.
    ASSERT_TRUE(running(g, "AdsReady60secIE"));
    g.AdsReady = 0;
    a.t.advance(19.8);
    EXPECT_EQ(g.AdsReady, 0);
    a.t.advance(0.2);
    EXPECT_EQ(g.AdsReady, 1);
    EXPECT_FALSE(running(g, "AdsReady60secIE"));
}

TEST(Pacing, OnlyTheListedClosesShowADueInterstitial) {
    struct Case {
        const char* close;
        AnimatorRef& (*window)(MainScript&);  // opened before the close
        bool listed;
    };
    const Case cases[] = {
        {"LvLUpMenuClose", [](MainScript& g) -> AnimatorRef& { return g.LvlUpMenuAnimator; }, true},
        {"MoneyPrizeMenuClose", [](MainScript& g) -> AnimatorRef& { return g.MoneyPrizeMenuAnimator; }, true},
        {"PremMoneyPrizeMenuClose", [](MainScript& g) -> AnimatorRef& { return g.PremMoneyPrizeMenuAnimator; }, true},
        {"DoubleMoneyMenuClose", [](MainScript& g) -> AnimatorRef& { return g.DoubleMoneyMenuAnimator; }, true},
        {"DoubleMoneyPrizeMenuClose", [](MainScript& g) -> AnimatorRef& { return g.DoubleMoneyPrizeMenuAnimator; },
         true},
        {"AdsPredlClose", [](MainScript& g) -> AnimatorRef& { return g.AdsPredlMenuAnimator; }, true},
        {"OfflineDohodClose", [](MainScript& g) -> AnimatorRef& { return g.offline.OfflineDohodAnimator; }, false},
    };
    for (const Case& c : cases) {
        for (int due : {1, 0}) {
            SCOPED_TRACE(std::string(c.close) + ", AdsReady " + std::to_string(due));
            PastTutorial a;
            MainScript& g = a.g();
            g.AdsReady = due;
            c.window(g).setBool("Active", true);
            a.t.invoke(c.close);
            const bool shown = due == 1 && c.listed;
            EXPECT_EQ(a.t.ads.onScreen() == AdType::Interstitial, shown);
            EXPECT_EQ(g.AdsReady, shown ? 0 : due);
            if (shown) {
                a.t.ads.close();
                EXPECT_TRUE(running(g, "AdsReady90secIE"));
            }
            // A close without a due interstitial starts no countdown of its own.
            if (due == 0) {
                EXPECT_FALSE(running(g, "AdsReady90secIE"));
            }
        }
    }
}

TEST(Pacing, AFailedInterstitialLeavesNoCountdownToRaiseTheFlagAgain) {
    PastTutorial a;
    MainScript& g = a.g();
    a.t.advance(30);
    ASSERT_EQ(g.AdsReady, 1);
    g.DoubleMoneyMenuAnimator.setBool("Active", true);
    a.t.invoke("DoubleMoneyMenuClose");
    ASSERT_EQ(a.t.ads.onScreen(), AdType::Interstitial);
    a.t.ads.fail();
    // A rewarded video watched now starts no countdown either: the flag is already down.
    g.AdsString = "OfflineTimeSecondsAds";
    g.ADS_SC.RewardAdsShow();
    a.t.ads.finish();
    EXPECT_FALSE(running(g, "AdsReady30secIE"));
    EXPECT_FALSE(running(g, "AdsReady60secIE"));
    EXPECT_FALSE(running(g, "AdsReady90secIE"));
    a.t.advance(300);
    EXPECT_EQ(g.AdsReady, 0);
}

// A network that decides only once asked may turn the interstitial down: that is no ad, so it
// stays due and the next listed close asks again, with the sound as it was.
TEST(Pacing, ADeclinedInterstitialStaysDueForTheNextClose) {
    PastTutorial a;
    MainScript& g = a.g();
    a.t.advance(30);
    g.DoubleMoneyMenuAnimator.setBool("Active", true);
    a.t.invoke("DoubleMoneyMenuClose");
    ASSERT_EQ(g.Zvuk, 0) << "muted while asked";
    // The demonstration network's ad goes without a word (a failed show says nothing to the
    // adapter's pacing), and the web's network's decline is heard instead.
    a.t.ads.fail();
    g.ADS_SC.onInterstitialDeclined();
    EXPECT_EQ(g.AdsReady, 1);
    EXPECT_EQ(g.Zvuk, 1);
    a.t.advance(5);
    g.SettingsAnimator.setBool("Active", true);
    a.t.invoke("SettingsClose");
    EXPECT_EQ(a.t.ads.onScreen(), AdType::Interstitial);
}

TEST(Pacing, TheDueFlagIsNeverSaved) {
    MemoryStore store;
    {
        PastTutorial a(&store);
        a.t.advance(30);
        ASSERT_EQ(a.g().AdsReady, 1);
        a.g().flushStore();
        EXPECT_FALSE(store.has("AdsReady"));
    }
    PastTutorial again(&store);
    EXPECT_EQ(again.g().AdsReady, 0);
    EXPECT_TRUE(running(again.g(), "AdsReady30secIE"));
}

}  // namespace
}  // namespace th
