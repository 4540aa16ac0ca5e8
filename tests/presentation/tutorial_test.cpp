// The tutorial on the game's UI: the opening state, what each saved step value shows after a
// restart, the steps reached by builds and taps, the boost list's one-time gift and the level-up
// that ends it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");
constexpr int kBig = 2;  // the small first house's twelve-piece group, price 900

void build(TestGame& t) {
    t.g().Money = 1e9f;
    t.invoke("House_1_Build_Standart", kBig);
}

// What the main screen shows of the tutorial's reveals.
struct Screen {
    bool panel1, tap, tapPointer, exchange, doubleTime, gems, wheel, boosts, floorMarker, selector, scrolls;
};

Screen screenOf(TestGame& t) {
    const MainScript& g = t.g();
    return {t.active("ObuchPanel_1"), t.active("TapButton"), t.active("TapButton_Animator"), t.active("ObmenButton"),
            t.active("DoubleTimeButton"), t.active("PremAdsButton"), t.active("SpinButton"), t.active("BoostButton"),
            // The marker's own flag: its holder also hides it while another pointer is up.
            t.scene().activeSelf(t.node("UnlockObuchButtonPol")),
            g.House_Button_Box[0].enabled() && g.House_Button_Box[1].enabled(), g.MainScroll.scrolling()};
}

void expectScreen(TestGame& t, const Screen& want) {
    const Screen got = screenOf(t);
    EXPECT_EQ(got.panel1, want.panel1);
    EXPECT_EQ(got.tap, want.tap);
    EXPECT_EQ(got.tapPointer, want.tapPointer);
    EXPECT_EQ(got.exchange, want.exchange);
    EXPECT_EQ(got.doubleTime, want.doubleTime);
    EXPECT_EQ(got.gems, want.gems);
    EXPECT_EQ(got.wheel, want.wheel);
    EXPECT_EQ(got.boosts, want.boosts);
    EXPECT_EQ(got.floorMarker, want.floorMarker);
    EXPECT_EQ(got.selector, want.selector);
    EXPECT_EQ(got.scrolls, want.scrolls);
}

TEST(Tutorial, ARestartComesBackToTheLastSavedStep) {
    struct Row {
        int32_t stored;  // -1: no key
        Screen screen;
    };
    //                 panel1 tap    ptr    exch   x2     gems   wheel  boosts marker select scrolls
    const Row rows[] = {
        {-1, {true, false, false, false, false, false, false, false, true, false, false}},
        {4, {false, false, false, false, false, false, false, false, true, false, false}},
        {5, {false, true, true, false, false, false, false, false, true, false, false}},
        // Between two steps a restart shows the screen of the step before, not the opening one.
        {7, {false, true, true, false, false, false, false, false, true, false, false}},
        {9, {false, true, false, false, false, false, false, false, true, false, false}},
        {14, {false, true, false, true, false, false, false, false, true, false, false}},
        {30, {false, true, false, true, false, false, false, false, true, false, false}},
        // Between steps 37 and 45 a restart keeps what step 37 revealed.
        {38, {false, true, false, true, true, true, false, false, false, false, false}},
        {41, {false, true, false, true, true, true, false, false, false, false, false}},
        {45, {false, true, false, true, true, true, true, true, false, true, true}},
        {48, {false, true, false, true, true, true, true, true, false, true, true}},
        {50, {false, true, false, true, true, true, true, true, false, true, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "stored " << r.stored);
        TestGame t({}, kContent);
        if (r.stored >= 0) t.store.setInt("ObuchClick", r.stored);
        t.startPlaying();
        expectScreen(t, r.screen);
        EXPECT_EQ(t.g().ObuchClick, std::max(r.stored, 0));
        if (r.stored >= 0) {
            EXPECT_EQ(t.store.getInt("ObuchClick"), r.stored);
        }
        EXPECT_FALSE(t.active("ObuchPanel_2"));
        // Step 45 starts the ad pacing with the 60-second timer; a finished tutorial with the 30.
        EXPECT_EQ(TH_RUNNING_OF(t.g().routines(), MainScript, AdsPredlogIe), r.stored >= 45);
        EXPECT_EQ(TH_RUNNING_OF(t.g().routines(), MainScript, AdsReady60secIE), r.stored >= 45 && r.stored != 50);
        EXPECT_EQ(TH_RUNNING_OF(t.g().routines(), MainScript, AdsReady30secIE), r.stored == 50);
        // The banner of step 37 belongs to the step itself, not to a restart.
        EXPECT_EQ(t.g().OpenGroupSound.plays(), 0u);
    }
}

// The pointers at the free exchange and the free double income show exactly while those are
// left, after a restart too (the free offers are read before the tutorial is restored).
TEST(Tutorial, ARestartShowsTheFreeOffersPointersOnlyWhileTheyAreLeft) {
    struct Row {
        int32_t step;
        const char* freeKey;  // nullptr: the key is absent (one free offer is left)
        int32_t freeLeft;
        const char* pointer;
        bool shown;
    };
    const Row rows[] = {
        {14, nullptr, 0, "ObmenButton_Animator", true},
        {14, "FreeObmen", 1, "ObmenButton_Animator", true},
        {14, "FreeObmen", 0, "ObmenButton_Animator", false},
        {30, nullptr, 0, "ObmenButton_Animator", true},
        {38, nullptr, 0, "DoubleMoneButton_Animator", true},
        {38, "FreeDM", 0, "DoubleMoneButton_Animator", false},
        // The exchange's pointer stays up past its own step until the exchange is used.
        {38, nullptr, 0, "ObmenButton_Animator", true},
        {38, "FreeObmen", 0, "ObmenButton_Animator", false},
        {45, "FreeObmen", 1, "ObmenButton_Animator", true},
        {50, "FreeObmen", 1, "ObmenButton_Animator", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "step " << r.step << ", " << (r.freeKey ? r.freeKey : "no key") << " "
                                        << r.freeLeft);
        TestGame t({}, kContent);
        t.store.setInt("ObuchClick", r.step);
        // One pointer calls at a time: the double income's waits behind the exchange's, and
        // both behind the boost list's prompt, so those are done here.
        if (std::string(r.pointer) == "DoubleMoneButton_Animator") t.store.setInt("FreeObmen", 0);
        t.store.setInt("obuchDengi", 1);
        if (r.freeKey) t.store.setInt(r.freeKey, r.freeLeft);
        t.startPlaying();
        EXPECT_EQ(t.active(r.pointer), r.shown);
    }
}

TEST(Tutorial, AFreshGamesFirstBuildsAndTapsAdvanceIt) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    EXPECT_TRUE(t.active("Build1Button_Animator"));
    for (int i = 0; i < 3; ++i) build(t);
    EXPECT_TRUE(t.active("ObuchPanel_1"));
    EXPECT_FALSE(t.store.has("ObuchClick"));
    build(t);
    EXPECT_FALSE(t.active("ObuchPanel_1"));
    EXPECT_FALSE(t.active("Build1Button_Animator"));
    EXPECT_EQ(t.store.getInt("ObuchClick"), 4);
    EXPECT_FALSE(t.active("TapButton"));
    build(t);
    EXPECT_TRUE(t.active("TapButton"));
    EXPECT_TRUE(t.active("LuchiTapButton"));
    EXPECT_TRUE(t.active("TapButton_Animator"));
    EXPECT_EQ(t.store.getInt("ObuchClick"), 5);

    // Taps count up to the ninth action, which ends the pointer; later taps leave it alone.
    for (int i = 0; i < 3; ++i) tap(t, "TapButton");
    EXPECT_EQ(g.ObuchClick, 8);
    EXPECT_TRUE(t.active("TapButton_Animator"));
    tap(t, "TapButton");
    EXPECT_EQ(g.ObuchClick, 9);
    EXPECT_FALSE(t.active("TapButton_Animator"));
    EXPECT_EQ(t.store.getInt("ObuchClick"), 9);
    tap(t, "TapButton");
    EXPECT_EQ(g.ObuchClick, 9);

    // From here builds alone count, up to the exchange's reveal with its pointer.
    for (int i = 0; i < 5; ++i) build(t);
    EXPECT_EQ(g.ObuchClick, 14);
    EXPECT_TRUE(t.active("ObmenButton"));
    EXPECT_TRUE(t.active("ObmenButton_Animator"));
    EXPECT_EQ(t.store.getInt("ObuchClick"), 14);
    EXPECT_FALSE(t.active("SpinButton"));
}

TEST(Tutorial, TheFloorIsSaidInEitherLanguage) {
    for (const auto& [language, banner] :
         {std::pair{"en", "Floor: Unlocked"}, std::pair{"ru", "Пол: Разблокировано"}}) {
        SCOPED_TRACE(language);
        SystemInfo sys;
        sys.language = language;
        TestGame t(sys, kContent);
        t.startPlaying();
        t.g().ObuchClick = 36;
        build(t);
        EXPECT_EQ(t.g().Nehvatka_Text.text(), banner);
    }
}

TEST(Tutorial, StepThirtySevenUnlocksTheFloorOnce) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.ObuchClick = 36;
    build(t);
    EXPECT_EQ(g.ObuchClick, 38);
    EXPECT_EQ(t.store.getInt("ObuchClick"), 38);
    EXPECT_EQ(g.Nehvatka_Text.text(), "Floor: Unlocked");
    EXPECT_TRUE(g.NehvatkaAnimator.getBool("OpenBool"));
    EXPECT_EQ(g.OpenGroupSound.plays(), 1u);
    EXPECT_FALSE(t.scene().activeSelf(t.node("UnlockObuchButtonPol")));
    EXPECT_TRUE(t.active("DoubleTimeButton"));
    EXPECT_TRUE(t.active("PremAdsButton"));
    EXPECT_TRUE(t.active("DoubleMoneButton_Animator"));  // the free double income is still there
    EXPECT_FALSE(t.active("SpinButton"));
    build(t);
    EXPECT_EQ(g.ObuchClick, 39);
    EXPECT_EQ(t.store.getInt("ObuchClick"), 38);
    EXPECT_EQ(g.OpenGroupSound.plays(), 1u);
}

TEST(Tutorial, TheBoostPromptGivesItsGiftOnceAndLeadsBackToBuilding) {
    MemoryStore store;
    {
        TestGame t(store, {}, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.ObuchClick = 44;
        build(t);
        EXPECT_EQ(store.getInt("ObuchClick"), 45);
        EXPECT_TRUE(t.active("ObuchPanel_3"));
        EXPECT_TRUE(t.active("BoostButton_Animator"));
        expectScreen(t, {false, true, false, true, true, true, true, true, false, true, true});

        const float money = g.Money = 1000;
        tap(t, "BoostMenuButon");
        EXPECT_EQ(g.Money, money + 10000);
        EXPECT_EQ(store.getInt("obuchDengi"), 1);
        EXPECT_FALSE(t.active("ObuchPanel_3"));
        EXPECT_TRUE(t.active("ObuchPanel_5"));
        EXPECT_TRUE(t.active("BoostStrelka"));

        // Three upgrades, three taps, then back to the build list.
        for (int i = 0; i < 3; ++i) {
            g.Money = 1e6f;
            tap(t, "TapBoostButton");
        }
        EXPECT_FALSE(t.active("BoostStrelka"));
        EXPECT_TRUE(t.active("TapButton_Animator"));
        for (int i = 0; i < 3; ++i) tap(t, "TapButton");
        EXPECT_FALSE(t.active("TapButton_Animator"));
        EXPECT_TRUE(t.active("ObuchPanel_4"));
        tap(t, "House1Button");
        EXPECT_FALSE(t.active("ObuchPanel_4"));

        const float after = g.Money;
        tap(t, "BoostMenuButon");
        EXPECT_EQ(g.Money, after);  // the prompt is gone, and so is the gift
        t.g().flushStore();
    }
    TestGame next(store, {}, kContent);
    next.startPlaying();
    EXPECT_FALSE(next.active("ObuchPanel_3"));
    EXPECT_FALSE(next.active("BoostButton_Animator"));
    test::takeCalendar(next);
    const float money = next.g().Money;
    tap(next, "BoostMenuButon");
    EXPECT_EQ(next.g().Money, money);
}

TEST(Tutorial, TheFirstLevelUpEndsIt) {
    MemoryStore store;
    {
        TestGame t(store, {}, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.ObuchClick = 20;
        g.LvlUpInt = g.IntToLvlUp - 1;
        build(t);
        EXPECT_EQ(g.ObuchClick, 50);
        EXPECT_EQ(store.getInt("ObuchClick"), 50);
        build(t);
        EXPECT_EQ(g.ObuchClick, 50);
        // What the tutorial had not revealed stays hidden for the rest of the run.
        EXPECT_FALSE(t.active("DoubleTimeButton"));
        EXPECT_FALSE(t.active("SpinButton"));
        EXPECT_FALSE(t.active("BoostButton"));
        t.g().flushStore();
    }
    TestGame next(store, {}, kContent);
    next.startPlaying();
    EXPECT_EQ(next.g().ObuchClick, 50);
    expectScreen(next, {false, true, false, true, true, true, true, true, false, true, true});
}

}  // namespace
}  // namespace th
