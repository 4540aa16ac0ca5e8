#include <cmath>

#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::device;

TEST(Startup, EmptyStoreStartsANewGame) {
    test::TestGame t;
    t.startPlaying();
    MainScript& g = t.g();
    EXPECT_EQ(t.app->targetFrameRate, 60);
    EXPECT_EQ(g.Money, 600.0f);  // the first income tick comes a second after loading
    EXPECT_EQ(g.FixedMoney, 1.0f);
    EXPECT_EQ(g.TapCost, 100.0f);
    EXPECT_EQ(g.Lvl, 1);
    EXPECT_EQ(g.IntToLvlUp, 50);
    EXPECT_EQ(g.PremMoney, 0);
    EXPECT_EQ(g.FreeSpin, 3);
    EXPECT_EQ(g.Zvuk, 1);
    EXPECT_EQ(g.Music, 1);
    EXPECT_EQ(g.Vibr, 1);
    EXPECT_EQ(g.VibranDomInt, 0);
    EXPECT_EQ(g.ChooseBarInt, 0);
    EXPECT_EQ(g.ObuchClick, 0);
    EXPECT_EQ(g.offline.OfflineTimeSeconds, 600);
    EXPECT_EQ(t.text("Money_Text"), "600");
    EXPECT_EQ(t.text("FixedMoney_Text"), "1 / sec");
    EXPECT_EQ(t.text("PremMoneyText"), "0");
    EXPECT_EQ(t.text("LvlText"), "1");
    EXPECT_EQ(t.store.getString("date"), "12/23/2026");
    EXPECT_EQ(t.store.getFloat("FixedMoney"), 1.0f);
    EXPECT_FALSE(t.active("LoadingMenu"));
    EXPECT_TRUE(g.IgraActivna);
    EXPECT_EQ(g.GameMelody.volume(), 0.85f);
    EXPECT_EQ(g.GameMelody.plays(), 1u);
    // The tutorial starts from its beginning.
    EXPECT_TRUE(t.active("ObuchPanel_1"));
    EXPECT_FALSE(t.active("TapButton"));
}

TEST(Startup, LoadingRunsItsStepsInOrder) {
    test::TestGame t;
    t.store.setInt("AgreementInt", 1);
    // Away for ten minutes, earning enough for the offline window; last seen yesterday, with
    // three of the day's gem ads watched and the sound turned off.
    t.store.setString("LastSession", dateTimeText(t.clock.now().plusSeconds(-600)));
    t.store.setFloat("FixedMoney", 100);
    t.store.setFloat("OfflineDohodLimit", 11.5f);
    t.store.setString("date", dateText(t.clock.now().plusSeconds(-86400)));
    t.store.setInt("PremAdsInt", 3);
    t.store.setInt("Zvuk", 0);
    t.start();
    // The calendar step runs: the new day clears yesterday's gem ads and offers the calendar; the
    // toggles run after the sound setting is loaded.
    EXPECT_EQ(t.g().PremMoneyDayliText1.text(), "0 / 5");
    EXPECT_EQ(t.store.getInt("PremAdsInt"), 0);
    EXPECT_TRUE(t.active("DailyMenuReward"));
    EXPECT_TRUE(t.active("ZvukOn_Button"));
    EXPECT_FALSE(t.active("ZvukOff_Button"));
    EXPECT_EQ(t.text("TapCost_Text"), "2.0K");  // the tap texts are written from the loaded keys
    // The offline upgrade labels are written from the loaded keys.
    EXPECT_EQ(t.g().offline.OfflineDohod_Text.text(), "11.5%");
    EXPECT_EQ(t.g().offline.OfflineTime_Text.text(), "00:10:00");
    EXPECT_TRUE(t.active("LoadingMenu"));
    EXPECT_TRUE(t.g().LoadingAnimator.getBool("Active"));
    t.advance(5.9);
    EXPECT_TRUE(t.active("LoadingMenu"));
    EXPECT_EQ(t.g().Cam_SC.RealSpeed, 0.0f);
    EXPECT_FALSE(t.g().offline.OfflineDohodAnimator.getBool("Active"));
    t.advance(0.2);
    EXPECT_FALSE(t.active("LoadingMenu"));
    EXPECT_FALSE(t.g().LoadingAnimator.getBool("Active"));
    EXPECT_EQ(t.g().Cam_SC.RealSpeed, t.g().Cam_SC.Speed);
    // The end of the loading screen offers the offline income.
    EXPECT_TRUE(t.g().offline.OfflineDohodAnimator.getBool("Active"));
    EXPECT_TRUE(t.active("OfflineDohodMenu"));
}

TEST(Startup, RussianDevicesSkipTheConsentPanel) {
    for (const char* lang : {"ru", "be", "uk"}) {
        test::TestGame t(device(lang));
        // An explicit 0 would bring up the panel elsewhere. Here the field becomes 1 in memory
        // while the stored 0 stays.
        t.store.setInt("AgreementInt", 0);
        t.start();
        EXPECT_EQ(t.g().Language, "ru") << lang;
        EXPECT_FALSE(t.active("AgreementPanel")) << lang;
        EXPECT_EQ(t.g().ADS_SC.AgreementInt, 1) << lang;
        EXPECT_EQ(t.g().ADS_SC.initialisations, 1) << lang;
        EXPECT_EQ(t.store.getInt("AgreementInt"), 0) << lang;  // nothing asked, nothing saved
        EXPECT_EQ(t.g().AdsOtmenaText.text(), "НЕТ, СПАСИБО");
        for (const auto& l : t.g().UpgradeTextBox) EXPECT_EQ(l.text(), "Улучшить");
        // The two label boxes are parallel: one index is the same label in both languages, so
        // exactly one of the pair may show.
        for (size_t i = 0; i < t.g().FreeTextBoxRU.size(); ++i) {
            EXPECT_TRUE(t.g().FreeTextBoxRU[i].activeSelf());
            EXPECT_FALSE(t.g().FreeTextBoxENG[i].activeSelf());
        }
        t.advance(6.1);
        EXPECT_TRUE(TH_RUNNING_OF(t.g().routines(), MainScript, FixedMoneyIe)) << lang;
    }
}

TEST(Startup, OtherLanguagesAskForConsentOnTheFirstStart) {
    test::TestGame t(device("de"));
    t.start();
    EXPECT_NE(t.g().Language, "ru");
    EXPECT_TRUE(t.active("AgreementPanel"));
    EXPECT_TRUE(t.active("LoadingMenu"));
    EXPECT_TRUE(t.g().IgraActivna);  // loading still completed under the panel
    // Far longer than the six seconds of loading, so a countdown that ignored the open panel would
    // have ended and paid income by now.
    t.advance(30);
    EXPECT_FALSE(TH_RUNNING_OF(t.g().routines(), MainScript, FixedMoneyIe));
    EXPECT_EQ(t.g().Money, 600.0f);
    EXPECT_EQ(t.g().ADS_SC.initialisations, 0);

    t.invoke("AgreementYes");
    EXPECT_FALSE(t.active("AgreementPanel"));
    EXPECT_EQ(t.store.getInt("AgreementInt"), 1);
    EXPECT_EQ(t.g().ADS_SC.initialisations, 1);
    // The six seconds count from the accept, not from the start; one second later the first tick
    // makes 600 into 601.
    t.advance(6.0);
    EXPECT_FALSE(t.active("LoadingMenu"));
    t.advance(1.0);
    EXPECT_EQ(t.g().Money, 601.0f);
}

TEST(Startup, StoredConsentStartsLoadingAtOnce) {
    test::TestGame t(device("en"));
    t.store.setInt("AgreementInt", 1);
    t.start();
    EXPECT_FALSE(t.active("AgreementPanel"));
    EXPECT_EQ(t.g().ADS_SC.initialisations, 1);
    EXPECT_TRUE(TH_RUNNING_OF(t.g().routines(), MainScript, LoadingIe));
}

// The page's loading screen shows from its first paint: the game's six seconds count that time as
// passed, never below no wait at all; what is not a time (negative, NaN) leaves the full wait.
TEST(Startup, AHeadStartShortensTheLoadingWait) {
    const struct {
        double shown;
        double wait;
    } cases[] = {{0, 6}, {2.5, 3.5}, {5.5, 0.5}, {6, 0}, {40, 0}, {-3, 6}, {std::nan(""), 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown);
        test::TestGame t(device("en"));
        t.store.setInt("AgreementInt", 1);
        t.app->start(c.shown);
        t.frame(0);  // the page's first frame takes no game time
        if (c.wait > 0) {
            t.advance(c.wait - 1.0 / 60);
            EXPECT_TRUE(t.active("LoadingMenu"));
        }
        t.advance(1.0 / 60);
        EXPECT_FALSE(t.active("LoadingMenu"));
        EXPECT_TRUE(TH_RUNNING_OF(t.g().routines(), MainScript, FixedMoneyIe));
    }
}

// The head start is the first screen's: a loading screen after the consent panel runs its six.
TEST(Startup, AHeadStartIsNotTakenOffTheScreenAfterConsent) {
    test::TestGame t(device("en"));
    t.app->start(4);
    t.advance(10);
    t.invoke("AgreementYes");
    t.advance(6 - 1.0 / 60);
    EXPECT_TRUE(t.active("LoadingMenu"));
    t.advance(1.0 / 60);
    EXPECT_FALSE(t.active("LoadingMenu"));
}

TEST(Startup, ConsentWithdrawnAndGivenAgainKeepsOneIncomeTick) {
    test::TestGame t(device("en"));
    t.store.setInt("zDADTF", 30);
    t.startPlaying();
    t.g().TapCost = 0;  // the restarted tapper's taps would hide the income
    t.advance(2.0);
    t.invoke("AgreementNo");
    EXPECT_TRUE(t.active("AgreementPanel"));
    EXPECT_TRUE(t.active("LoadingMenu"));
    EXPECT_EQ(t.store.getInt("AgreementInt"), 0);
    t.invoke("AgreementYes");
    EXPECT_EQ(t.g().ADS_SC.initialisations, 1);  // this accept does not initialise again
    t.advance(6.0);
    float before = t.g().Money;
    t.advance(5.0);
    EXPECT_EQ(t.g().routines().count("FixedMoneyIe"), 1u);
    EXPECT_EQ(t.g().routines().count("AutoTap"), 1u);
    EXPECT_EQ(t.g().Money, before + 5.0f);
}

// Doubling is a separate factor of 2 applied on top of the base income: the label shows 20 while
// the stored value stays 10. Saving the doubled figure would double it again at the next start.
TEST(Startup, SavedDoubleIncomeIsRestored) {
    test::TestGame t;
    t.store.setInt("DoubleTime", 90);
    t.store.setFloat("FixedMoney", 10);
    t.startPlaying();
    EXPECT_EQ(t.g().FixedMoneyKoef, 2);
    EXPECT_TRUE(t.active("TimeDmPanel"));
    EXPECT_TRUE(t.active("x2DmPanel"));
    EXPECT_FALSE(t.active("x1DmPanel"));
    EXPECT_EQ(t.text("FixedMoney_Text"), "20 / sec");
    EXPECT_EQ(t.store.getFloat("FixedMoney"), 10.0f);
}

TEST(Startup, SavedValuesOutOfRangeReadAsAbsent) {
    test::TestGame t;
    t.store.setInt("VibranDomInt", 7);
    t.store.setInt("BuildIndex0", -3);
    t.store.setInt("BoostInt0", 12);
    t.startPlaying();
    EXPECT_EQ(t.g().VibranDomInt, 0);
    EXPECT_EQ(t.g().ChooseBarInt, 0);
    ASSERT_FALSE(t.g().Build_1_Class_Box.empty());
    EXPECT_EQ(t.g().Build_1_Class_Box[0].BuildIndex, 0);
    EXPECT_EQ(t.g().Build_1_Class_Box[0].BoostInt, 0);
    t.advance(3);
    // Three ticks at the default income of 1: the rejected building and boost values add nothing.
    EXPECT_EQ(t.g().Money, 603.0f);
}

// Having the key at all marks the house as bought, whatever number it holds, so a check for a
// nonzero value would lose the purchase.
TEST(Startup, SecondHouseBoughtIsRestoredEvenWithValueZero) {
    test::TestGame t;
    t.store.setInt("BdfAdR", 0);
    t.store.setInt("ObuchClick", 50);  // during the tutorial a locked stand-in holds the tab's place
    t.startPlaying();
    ASSERT_GE(t.g().House_Button_Box.size(), 2u);
    EXPECT_EQ(t.g().House_Button_Box[1], t.g().House_2_BuyButton);
    EXPECT_TRUE(t.g().House_2_BuyButton.activeSelf());
}

TEST(Startup, FocusDuringLoadingChecksOfflineIncome) {
    test::TestGame t;
    t.store.setInt("AgreementInt", 1);
    t.store.setFloat("FixedMoney", 100);
    auto awayTenMinutes = [&] { t.store.setString("LastSession", dateTimeText(t.clock.now().plusSeconds(-600))); };
    awayTenMinutes();
    t.start();
    t.advance(1);
    MainScript& g = t.g();
    EXPECT_FALSE(g.offline.OfflineDohodAnimator.getBool("Active"));
    // Either direction of the focus event runs the check, already during the loading screen.
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "gained" : "lost");
        g.OfflineDohodClose();
        awayTenMinutes();
        t.app->focus(focused);
        EXPECT_TRUE(g.offline.OfflineDohodAnimator.getBool("Active"));
        EXPECT_TRUE(t.active("LoadingMenu"));
    }
}

TEST(Startup, QuitSavesTheMomentAndFlushes) {
    test::TestGame t;
    t.startPlaying();
    // Counted after the start, so flushes made while loading do not matter.
    auto flushes = t.store.flushes();
    // Only the clock moves, with no game frames, so the saved moment must be taken at the quit
    // itself.
    t.clock.advance(100);
    t.app->quit();
    EXPECT_EQ(t.store.flushes(), flushes + 1);
    EXPECT_EQ(t.store.getString("LastSession"), dateTimeText(t.clock.now()));
}

}  // namespace
}  // namespace th
