// House selection and the second house on the small content (three groups in each house),
// driven through the selector tabs and the offer panel's buttons as a player presses them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");

// A started game past the tutorial, so the selector and the lists behave as in normal play.
struct Game {
    TestGame t{{}, kContent};
    // The ownership flag goes into the store before startPlaying, because the game takes up its
    // saved progress as it starts; written later, it would miss the set-up of the selector.
    // Without the flag the second house is still locked.
    explicit Game(bool owned = false, SystemInfo sys = {}) : t(std::move(sys), kContent) {
        t.finishTutorial();
        if (owned) t.store.setInt("BdfAdR", 1);
        t.startPlaying();
    }
    MainScript& g() { return t.g(); }
    void tap(const std::string& button) { test::tap(t, button); }
    // A node without a button part gives a null pointer and counts as not pressable. The tab of
    // the current selection stays on screen with its button disabled, so visibility alone would
    // not tell it from a tab that can be tapped.
    bool pressable(const std::string& button) {
        const ButtonPart* b = t.scene().button(t.node(button));
        return b && b->interactable && b->enabled && t.active(button);
    }
    NodeId content() { return g().MainScroll.content(); }
    // The local z is negative and rises towards zero as the camera comes nearer, so -60 is ten
    // units closer than -70.
    float cameraDepth() { return g().Cam_SC.MainCamera.localPosition().z; }
};

// The offer takes the build list's place without a house switch: the list is hidden and scrolling
// stops, while VibranDomInt and ChooseBarInt stay 0. Tapping the first tab has to undo all of
// that.
TEST(Houses, TheLockedSecondHouseOffersItselfAndTheFirstStaysOnScreen) {
    Game a;
    MainScript& g = a.g();
    a.tap("House2Button");
    EXPECT_TRUE(a.t.active("House_2_BuyPanel"));
    EXPECT_FALSE(g.MainScroll.scrolling());
    EXPECT_FALSE(a.t.active("BuildList1"));
    EXPECT_EQ(g.VibranDomInt, 0);
    EXPECT_EQ(g.ChooseBarInt, 0);
    EXPECT_TRUE(a.t.active("House1"));
    EXPECT_FALSE(a.t.active("House2"));
    EXPECT_FALSE(a.pressable("House2Button"));
    // Looking at the offer must not write a choice of house at all; even a stored 0 would fail
    // here.
    EXPECT_FALSE(a.t.store.has("VibranDomInt"));

    a.tap("House1Button");
    EXPECT_FALSE(a.t.active("House_2_BuyPanel"));
    EXPECT_TRUE(g.MainScroll.scrolling());
    EXPECT_TRUE(a.t.active("BuildList1"));
    EXPECT_EQ(a.content(), a.t.node("BuildList1"));
    EXPECT_FALSE(a.pressable("House1Button"));
    EXPECT_TRUE(a.pressable("House2Button"));
}

TEST(Houses, TheSecondHouseIsBoughtAtExactlyItsPrice) {
    // Coins are 32-bit floats: the nearest balance below 40,000,000 is 39,999,996.
    const float justShort = std::nextafter(40000000.0f, 0.0f);
    // Both currencies get a row at the exact price and a row one step below it: 85 gems buy, 84 do
    // not. A surplus of the other currency is no help, so 500 gems do not rescue a balance four
    // coins short.
    struct Row {
        const char* button;
        float money;
        int32_t gems;
        bool buys;
        const char* notice;
    };
    const Row rows[] = {
        {"House2BuyMoneyButton", 40000000.0f, 0, true, "The house is unlocked!"},
        {"House2BuyMoneyButton", justShort, 500, false, "Not enough coins"},
        {"House2BuyGemsButton", 1e9f, 85, true, "The house is unlocked!"},
        {"House2BuyGemsButton", 1e9f, 84, false, "Not enough gems"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.button) + " " + std::to_string(r.money) + " coins, " + std::to_string(r.gems) +
                     " gems");
        Game a;
        MainScript& g = a.g();
        // The balance and the amount on display start out equal, so the later check on MoneyVidZn
        // shows that a coin purchase takes the display from 40,000,000 straight to 0 instead of
        // counting it down.
        g.Money = g.MoneyVidZn = r.money;
        g.PremMoney = r.gems;
        a.tap("House2Button");
        // The counters are read after the offer is open, so the sound of the tab tap is not
        // mistaken for that of the buy button.
        const uint64_t flushes = a.t.store.flushes();
        const uint32_t taps = g.TapSound.plays();
        a.tap(r.button);
        EXPECT_EQ(g.Nehvatka_Text.text(), r.notice);
        EXPECT_TRUE(g.NehvatkaAnimator.getBool("Active"));
        EXPECT_EQ(g.BdfAdR, r.buys ? 1 : 0);
        // A refusal leaves no trace beyond the notice and the ordinary tap sound: balances are
        // unchanged, nothing is flushed, the ownership key is still absent and the offer stays
        // open for another try.
        if (!r.buys) {
            EXPECT_EQ(g.Money, r.money);
            EXPECT_EQ(g.PremMoney, r.gems);
            EXPECT_EQ(g.TapSound.plays(), taps + 1);
            EXPECT_EQ(a.t.store.flushes(), flushes);
            EXPECT_FALSE(a.t.store.has("BdfAdR"));
            EXPECT_TRUE(a.t.active("House_2_BuyPanel"));
            continue;
        }
        // Refused rows have left the loop by now, and of the two that buy, the coin row is the one
        // with no gems, so the gem count tells which currency paid.
        const bool coins = r.gems == 0;
        EXPECT_EQ(g.Money, coins ? 0.0f : r.money);
        EXPECT_EQ(g.MoneyVidZn, coins ? 0.0f : r.money);
        // Both purchases end at zero gems: the coin row began with none, and the gem row spends 85
        // of 85.
        EXPECT_EQ(g.PremMoney, 0);
        EXPECT_EQ(a.t.store.getInt("BdfAdR"), 1);
        // Picks the stored balance of the currency that was spent. The gem count is cast because
        // both branches of the conditional are compared as floats.
        EXPECT_EQ(coins ? a.t.store.getFloat("Money") : static_cast<float>(a.t.store.getInt("PremMoney")), 0.0f);
        EXPECT_EQ(a.t.store.flushes(), flushes + 1) << "the purchase is written through at once";
        if (!coins) {
            EXPECT_EQ(g.PremMoneyText.text(), "0");
        }
        EXPECT_EQ(g.RewardSound.plays(), 1u);

        // The second house is on screen with its build list, under its own selector.
        EXPECT_EQ(g.VibranDomInt, 1);
        EXPECT_EQ(a.t.store.getInt("VibranDomInt"), 1);
        EXPECT_TRUE(a.t.active("House2"));
        EXPECT_FALSE(a.t.active("House1"));
        EXPECT_TRUE(a.t.active("Surroundings2"));
        EXPECT_FALSE(a.t.active("Surroundings1"));
        // ChooseBarInt is 0 for the first house's build list and 2 for the second's, so it does
        // not equal VibranDomInt, which is 1 here.
        EXPECT_EQ(g.ChooseBarInt, 2);
        EXPECT_EQ(a.content(), a.t.node("BuildList2"));
        EXPECT_FALSE(a.t.active("House_2_BuyPanel"));
        EXPECT_TRUE(g.MainScroll.scrolling());
        // Buying puts a different button into slot 1 of the selector: House2Button, which opened
        // the offer, is hidden and House_2_BuyButton takes over. Tests with an owned house
        // therefore tap House_2_BuyButton.
        EXPECT_EQ(g.House_Button_Box[1], g.House_2_BuyButton);
        EXPECT_FALSE(a.t.active("House2Button"));
        EXPECT_TRUE(a.t.active("House_2_BuyButton"));
        EXPECT_FALSE(a.pressable("House_2_BuyButton"));
        EXPECT_TRUE(a.pressable("House1Button"));
    }
}

TEST(Houses, TheUnlockNoticeIsInRussianOnRussianDevices) {
    SystemInfo ru;
    ru.language = "ru";
    for (const char* button : {"House2BuyMoneyButton", "House2BuyGemsButton"}) {
        SCOPED_TRACE(button);
        Game a(false, ru);
        a.g().Money = 1e9f;
        a.g().PremMoney = 100;
        a.tap("House2Button");
        a.tap(button);
        EXPECT_EQ(a.g().Nehvatka_Text.text(), "Дом разблокирован!");
        // A second, fresh game keeps its starting balances, which cover neither price, so the same
        // button gives the refusal text.
        Game poor(false, ru);
        poor.tap("House2Button");
        poor.tap(button);
        EXPECT_EQ(poor.g().Nehvatka_Text.text(),
                  std::string(button) == "House2BuyMoneyButton" ? "Не хватает монет" : "Не хватает алмазов");
    }
}

// The purchase operations are invoked directly, since owning the house removes the tab that leads
// to the offer. Both balances exceed their prices (40,000,000 coins and 85 gems), so a lack of
// funds cannot be what prevents the charge.
TEST(Houses, AnOwnedHouseIsNeverChargedAgain) {
    Game a(true);
    MainScript& g = a.g();
    g.Money = 1e9f;
    g.PremMoney = 100;
    for (const char* op : {"Buy_2_House_ForMoney", "Buy_2_House_ForGems"}) a.t.invoke(op);
    EXPECT_EQ(g.Money, 1e9f);
    EXPECT_EQ(g.PremMoney, 100);
    EXPECT_EQ(g.RewardSound.plays(), 0u);
}

TEST(Houses, SwitchingStopsTheHoldAndTheCameraZoomsOutBriefly) {
    Game a(true);
    MainScript& g = a.g();
    g.Money = 1e9f;
    // A height set just for this test, so finding 11.5 on the camera nodes below proves that they
    // took the second house's value.
    g.Visota_Y_New2 = 11.5f;
    CamSC& cam = g.Cam_SC;
    const float startYaw = cam.CamStartPos.y;
    a.t.advance(1);
    // The remainder folds the difference into -180 to 180 degrees, so an orbit that has gone past
    // a full turn is still compared by its real angle to the start.
    ASSERT_GT(std::abs(std::remainder(cam.nY - startYaw, 360.0f)), 1.0f) << "the idle orbit has turned";

    auto& button = *g.Build_1_Class_Box[2].Buy_Button;
    // Pressed and not released, so the hold routine is still alive when the house is switched; the
    // switch itself has to stop it.
    a.t.press(button.node.id());
    ASSERT_TRUE(button.routines().running("HoldingButton"));
    a.tap("House_2_BuyButton");
    EXPECT_FALSE(button.routines().running("HoldingButton"));
    // Read after the switch, as the hold may already have built something. The count must still be
    // the same once more than a second has passed.
    const int32_t built = g.Build_1_Class_Box[2].BuildIndex;

    // At once: ten units nearer, at the second house's height, the orbit restarted.
    EXPECT_EQ(a.cameraDepth(), -60.0f);
    // The zoom node jumps to the resting depth of -70 at once, while the camera starts at -60 and
    // closes the gap over time.
    EXPECT_EQ(cam.CameraZoom_Transform.localPosition().z, -70.0f);
    EXPECT_EQ(cam.CameraVisota.position().y, 11.5f);
    EXPECT_EQ(cam.CameraParent.position().y, 11.5f);
    EXPECT_NEAR(std::remainder(cam.nY - startYaw, 360.0f), 0.0f, 1e-3f);

    // Strictly between the two depths after a tenth of a second: the camera has left its starting
    // point but has not jumped to the end.
    a.t.advance(0.1);
    EXPECT_LT(a.cameraDepth(), -60.0f);
    EXPECT_GT(a.cameraDepth(), -70.0f);
    a.t.advance(1);
    EXPECT_NEAR(a.cameraDepth(), -70.0f, 1e-3);
    EXPECT_EQ(g.Build_1_Class_Box[2].BuildIndex, built) << "a stopped hold builds no more";

    a.tap("House1Button");
    // The first house follows the same pattern with its own depths: start at -45, come to rest at
    // -55.
    EXPECT_EQ(a.cameraDepth(), -45.0f);
    EXPECT_EQ(cam.CameraParent.position().y, g.Visota_Y_New);
    EXPECT_EQ(a.t.store.getInt("VibranDomInt"), 0);
    a.t.advance(1);
    EXPECT_NEAR(a.cameraDepth(), -55.0f, 1e-3);
}

TEST(Houses, TheSelectorOfTheHouseOnScreenBringsItsBuildListBackWithoutACameraMove) {
    for (int32_t house : {0, 1}) {
        SCOPED_TRACE(house);
        Game a(true);
        MainScript& g = a.g();
        const char* tab = house == 0 ? "House1Button" : "House_2_BuyButton";
        // A new game shows the first house, so the second has to be selected before its own tab
        // can be tested as the one on screen.
        if (house == 1) a.tap(tab);
        // Lets the zoom of that switch finish, so the camera is at rest when its position is
        // recorded.
        a.t.advance(1);
        // Opening the boosts makes the current house's tab pressable again, although the house
        // itself has not changed.
        a.tap("BoostMenuButon");
        EXPECT_TRUE(a.pressable(tab));
        const Vec3 camera = g.Cam_SC.MainCamera.localPosition();
        a.tap(tab);
        EXPECT_EQ(g.VibranDomInt, house);
        // Compared with no time in between: a real switch would move the camera ten units nearer
        // at once and show up here.
        EXPECT_EQ(g.Cam_SC.MainCamera.localPosition(), camera);
        EXPECT_EQ(g.ChooseBarInt, house == 0 ? 0 : 2);
        EXPECT_EQ(a.content(), a.t.node(house == 0 ? "BuildList1" : "BuildList2"));
        EXPECT_FALSE(a.t.active(house == 0 ? "BoostList1" : "BoostList2"));
        EXPECT_TRUE(a.pressable("BoostMenuButon"));
    }
}

TEST(Houses, TheSecondHouseBuildsThroughItsOwnList) {
    Game a(true);
    MainScript& g = a.g();
    g.Money = 1e9f;
    a.tap("House_2_BuyButton");
    const float income = g.FixedMoney;
    for (size_t i = 0; i < g.Build_2_Class_Box.size(); ++i) {
        SCOPED_TRACE(i);
        const NodeId button = a.t.node("Buy_Button_2_" + std::to_string(i));
        // Press and release with no time passing between them build exactly one piece, so the hold
        // never gets to repeat.
        a.t.press(button);
        a.t.release(button);
        EXPECT_EQ(g.Build_2_Class_Box[i].BuildIndex, 1);
        EXPECT_EQ(a.t.text("Slider_Text_2_" + std::to_string(i)),
                  "1 / " + std::to_string(g.Build_2_Class_Box[i].pieceCount()));
    }
    EXPECT_GT(g.FixedMoney, income);
    // Both houses have groups with the same indices, so a button wired to the wrong house would
    // raise a count here.
    for (const auto& grp : g.Build_1_Class_Box) EXPECT_EQ(grp.BuildIndex, 0);
}

TEST(Houses, TheHouseOnScreenIsRestoredAtStartUpAndSwitchesBackCleanly) {
    TestGame t({}, kContent);
    t.startPastTutorial();
    t.g().Money = 1e9f;
    t.invoke("Buy_2_House_ForMoney");
    // The height is set in the running game and in the store alike, so the two agree when the game
    // quits.
    t.g().Visota_Y_New2 = 10.0f;
    t.store.setFloat("Visota_Y_New2", 10.0f);
    t.app->quit();

    TestGame again(t.store, {}, kContent);
    again.startPlaying();
    MainScript& g = again.g();
    EXPECT_EQ(g.BdfAdR, 1);
    EXPECT_EQ(g.VibranDomInt, 1);
    EXPECT_EQ(g.ChooseBarInt, 2);
    EXPECT_TRUE(again.active("House2"));
    EXPECT_FALSE(again.active("House1"));
    EXPECT_EQ(g.MainScroll.content(), again.node("BuildList2"));
    // The restored house starts at its resting depth of -70, not at the -60 from which a switch
    // begins.
    EXPECT_EQ(g.Cam_SC.MainCamera.localPosition().z, -70.0f);
    EXPECT_EQ(g.Cam_SC.CameraVisota.position().y, 10.0f);
    EXPECT_EQ(g.House_Button_Box[1], g.House_2_BuyButton);
    EXPECT_FALSE(g.House_2_BuyButton.interactable());
    EXPECT_FALSE(again.active("House2Button"));

    test::takeCalendar(again);
    std::string error;
    // This tap goes through the app itself, which returns false and fills in the error text when
    // it cannot be carried out.
    ASSERT_TRUE(again.app->tap(again.node("House1Button"), error)) << error;
    EXPECT_EQ(g.VibranDomInt, 0);
    EXPECT_TRUE(again.active("House1"));
    EXPECT_FALSE(again.active("House2"));
    EXPECT_TRUE(g.House_2_BuyButton.interactable());
    EXPECT_FALSE(again.active("House2Button")) << "the locked tab stays replaced";
}

}  // namespace
}  // namespace th

namespace th {
namespace {

// While the tutorial keeps the selectors switched off, the second house's tab has a stand-in
// that says what opens it, in the game's language; the tutorial's last step gives the tab back.
TEST(Houses, TheLockedSecondTabSaysWhatOpensIt) {
    struct Row {
        const char* language;
        const char* text;
    };
    constexpr Row kRows[] = {{"en", "Build more of House 1 to open House 2"},
                             {"ru", "Стройте Дом 1 дальше, чтобы открыть Дом 2"}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.language);
        TestGame t(test::device(r.language), kContent);
        t.startPlaying();
        EXPECT_FALSE(t.active("House2Button"));
        ASSERT_TRUE(t.active("House2LockedTab"));
        test::tap(t, "House2LockedTab");
        EXPECT_EQ(t.g().Nehvatka_Text.text(), r.text);
        EXPECT_TRUE(t.g().NehvatkaAnimator.getBool("Active"));
        EXPECT_EQ(t.g().VibranDomInt, 0);
        EXPECT_FALSE(t.active("House_2_BuyPanel"));
    }
    // Saved progress of 45 is already enough to have the real tab from the start, as is 50, the
    // value that a level-up stores.
    for (int32_t stored : {45, 50}) {
        SCOPED_TRACE(stored);
        TestGame t({}, kContent);
        t.store.setInt("ObuchClick", stored);
        t.startPlaying();
        EXPECT_FALSE(t.active("House2LockedTab"));
        EXPECT_TRUE(t.active("House2Button"));
        test::tap(t, "House2Button");
        EXPECT_TRUE(t.active("House_2_BuyPanel"));
    }
    {
        // A level-up ends the tutorial wherever it stands: the tab comes back with it.
        SCOPED_TRACE("a level-up before the tutorial's last step");
        TestGame t({}, kContent);
        t.startPlaying();
        ASSERT_TRUE(t.active("House2LockedTab"));
        // Called directly, without earning points, so the tutorial has not moved on by its own
        // steps when the level-up ends it.
        t.g().LvlUp();
        EXPECT_FALSE(t.active("House2LockedTab"));
        EXPECT_TRUE(t.active("House2Button"));
    }
}

}  // namespace
}  // namespace th
