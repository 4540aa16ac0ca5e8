// The tap, its floating label and sounds, the tap texts and the tap upgrade, on the game's UI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "support/test_game.hpp"
#include "tapping/tap_visual_sc.hpp"

namespace th {
namespace {

using test::device;
using test::TestGame;

// Drives the tap and its upgrade and compares money, saved values, texts, sounds and spawned
// labels after each step. Most tests call MainScript's handlers directly, often after setting its
// fields by hand, while the first one goes through the button on the screen. Money and prices can
// be compared exactly because no game time passes between reading a value and pressing. The last
// test checks the content data that the label's movement in the first test depends on.
const std::string kContent = test::contentDir("small");

// Goes through the node lookup and the App's tap, so it also fails when the button cannot be
// tapped, which a direct call of TapVoid() would not notice.
void tapButton(TestGame& t) { tap(t, "TapButton"); }

TEST(Tap, PaysTheValueAtOnceAndShowsALabelThatDriftsForOneSecond) {
    TestGame t({}, kContent);
    t.startPastTutorial();
    MainScript& g = t.g();
    const float before = g.Money;
    tapButton(t);
    EXPECT_EQ(g.Money, before + 100);
    EXPECT_EQ(t.store.getFloat("Money"), g.Money);
    EXPECT_EQ(g.MoneyVidZn, g.Money);  // the display jumps instead of rolling up
    // The money text is read only after one frame has run; 600 at the start plus the tap's 100
    // gives 700.
    t.frame(1.0 / 60);
    EXPECT_EQ(t.text("Money_Text"), "700");

    const auto& spawned = t.scene().children(g.TapSpot1.id());
    ASSERT_EQ(spawned.size(), 1u);
    const NodeId label = spawned[0];
    ASSERT_TRUE(g.TapText);
    EXPECT_EQ(g.TapText->id(), label);
    EXPECT_EQ(t.scene().label(label)->text, "100");
    const Vec3 s = t.scene().localScale(label);
    // The scale is the same on all three axes, so the label keeps its proportions whatever size
    // between 0.8 and 1 it has.
    EXPECT_TRUE(s.x == s.y && s.y == s.z && s.x >= 0.8f && s.x <= 1.0f) << s.x;

    // It moves by its drawn speeds each fixed tick, so its offset is a whole number of steps
    // of (SpeedX, SpeedY), within the content's ranges.
    t.advance(0.5);
    // The newest effect belongs to the only label spawned so far. The cast gives null for any
    // other effect type, so it is asserted before use.
    const auto* fx = dynamic_cast<const TapVisualSC*>(g.effects().back().get());
    ASSERT_NE(fx, nullptr);
    EXPECT_GE(fx->speedY(), fx->SpeedY_Min);
    EXPECT_LE(fx->speedY(), fx->SpeedY_Max);
    EXPECT_GE(fx->speedX(), fx->SpeedX_Min);
    EXPECT_LE(fx->speedX(), fx->SpeedX_Max);
    const Vec3 p = t.scene().localPosition(label);
    // The number of steps is recovered from the vertical offset, which needs a speed above zero;
    // the content test at the end holds the ranges to that. The horizontal offset must then match
    // the same number of steps.
    const float steps = p.y / fx->speedY();
    EXPECT_GT(steps, 20);
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    EXPECT_NEAR(p.x, fx->speedX() * std::round(steps), 1e-3);

    // Brings the label to about 0.97 s of age, still alive; the next 0.1 s takes it past one
    // second.
    t.advance(0.45);
    EXPECT_TRUE(t.scene().alive(label));
    t.advance(0.1);
    EXPECT_FALSE(t.scene().alive(label));
    EXPECT_TRUE(t.scene().children(g.TapSpot1.id()).empty());
    t.advance(0.1);
    EXPECT_TRUE(g.effects().empty());
}

TEST(Tap, SoundsAlternateAndPauseTheAlternationWhileSoundIsOff) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    // (Zvuk for the tap, the sound it plays: 1 KirkaSound, 2 KirkaSound2, 0 none)
    const std::vector<std::pair<int32_t, int>> taps = {{1, 1}, {1, 2}, {0, 0}, {1, 1}, {2, 0}, {1, 2}, {1, 1}};
    // The silent third tap does not use up a turn: the fourth still plays the sound that was due.
    // Zvuk 2 is silent as well, so only the value 1 turns these sounds on.
    for (size_t i = 0; i < taps.size(); ++i) {
        g.Zvuk = taps[i].first;
        const uint32_t k1 = g.KirkaSound.plays(), k2 = g.KirkaSound2.plays();
        g.TapVoid();
        const int played = g.KirkaSound.plays() > k1 ? 1 : g.KirkaSound2.plays() > k2 ? 2 : 0;
        EXPECT_EQ(played, taps[i].second) << "tap " << i;
        // The total is checked too, because the line above would report only KirkaSound if both
        // had played.
        EXPECT_EQ(g.KirkaSound.plays() + g.KirkaSound2.plays(), k1 + k2 + (played ? 1 : 0)) << "tap " << i;
    }
}

TEST(Tap, TapsCountForTheTutorialOnlyUpToNine) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.ObuchClick = 8;
    g.TapVoid();
    EXPECT_EQ(g.ObuchClick, 9);
    EXPECT_EQ(t.store.getInt("ObuchClick"), 9);  // the ninth counted action is a saved step
    // The zero is a marker: if the next tap saved the counter again, the store would hold 9
    // instead.
    t.store.setInt("ObuchClick", 0);
    g.TapVoid();
    EXPECT_EQ(g.ObuchClick, 9);
    EXPECT_EQ(t.store.getInt("ObuchClick"), 0);  // no step ran again
}

TEST(Tap, TheTutorialTapPointerEndsAtTheThirdTapAfterTheUpgrades) {
    struct Row {
        int32_t upgradePresses;
        bool boostListOnScreen;  // the boost menu button is then not interactable
        bool pointerGone, backHintShown;
    };
    // The pointer goes only with three upgrade presses; the back hint needs the boost list on
    // screen as well. With two presses neither changes, even with the list open.
    const Row rows[] = {{3, true, true, true}, {3, false, true, false}, {2, true, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.upgradePresses << " presses, boost list " << r.boostListOnScreen);
        TestGame t({}, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.TapButton_Animator.setActive(true);
        g.tapbostObuch = r.upgradePresses;
        g.BoostMenuButon.setInteractable(!r.boostListOnScreen);
        // Two taps must leave the pointer up, so that the third one is shown to be what ends it.
        g.TapVoid();
        g.TapVoid();
        EXPECT_TRUE(g.TapButton_Animator.activeSelf());
        g.TapVoid();
        EXPECT_EQ(!g.TapButton_Animator.activeSelf(), r.pointerGone);
        EXPECT_EQ(g.ObuchPanel_4.activeSelf(), r.backHintShown);
    }
}

TEST(TapTexts, ValueLineAndPriceFollowTheFields) {
    struct Row {
        const char* language;
        float tapCost;
        int32_t factor, price;
        const char *value, *priceText, *line;
    };
    // The value is the base times the factor, shortened from thousands up: 100 x 3 gives 300, and
    // 2500 gives 2.5K. The line shows the base unshortened and without its fraction, so 133.1
    // reads 133.
    const Row rows[] = {
        {"en", 100, 1, 2000, "100", "2.0K", "Current income is 100"},
        {"en", 100, 3, 2000, "300", "2.0K", "Current income is 100"},  // the line shows the base value
        {"en", 2500, 1, 108200, "2.5K", "108.2K", "Current income is 2500"},
        {"ru", 1500000, 1, 9325, "1.5M", "9.3K", "Текущий доход 1500000"},
        {"ru", 133.1f, 1, 4520, "133", "4.5K", "Текущий доход 133"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        TestGame t(device(r.language), kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.TapCost = r.tapCost;
        g.TapCostAdsInd = r.factor;
        g.CostTapBoost = r.price;
        // The fields were written directly, so the texts have to be rebuilt by hand before they
        // are compared.
        g.TapCostToString();
        EXPECT_EQ(g.TapCostString, r.value);
        EXPECT_EQ(g.TapCost_Text.text(), r.priceText);
        EXPECT_EQ(g.FixTapCost_Text.text(), r.line);
        g.TapVoid();
        EXPECT_EQ(g.TapText->text(), r.value);
    }
}

TEST(TapUpgrade, CoinPathRunsTwentyFiveTimesFromTheDefaults) {
    TestGame t({}, kContent);
    t.store.setFloat("Money", 10000000);
    t.startPlaying();
    MainScript& g = t.g();
    g.ChooseBarInt = 1;  // the boost list, where the upgrade button is refreshed
    const float initialFont = g.TapCost_Text.fontSize();
    // If the font already started at 55, the check for the later switch would prove nothing.
    ASSERT_NE(initialFont, 55.0f);
    // Each price is the last one times 1.1, cut to a whole number, plus 1000: 7569 gives 8325.9,
    // cut to 8325, then 9325.
    const std::vector<int32_t> firstPrices = {2000, 3200, 4520, 5972, 7569, 9325};
    std::vector<int32_t> prices;
    float expectedTap = 100;
    int upgrades = 0;
    // The limit of 100 only stops the loop from hanging if upgrades cease to raise the value. From
    // 100, 24 upgrades give about 985 and the 25th about 1083, which ends it.
    while (g.TapCost < 1000 && upgrades < 100) {
        const float money = g.Money;
        const int32_t price = g.CostTapBoost;
        prices.push_back(price);
        const uint32_t clicks = g.TapSound.plays();
        g.TapBoostVoid();
        ++upgrades;
        // Multiplied step by step in float, as a direct power could round differently and break
        // the exact comparison.
        expectedTap *= 1.1f;
        ASSERT_EQ(g.Money, money - static_cast<float>(price)) << "upgrade " << upgrades;
        EXPECT_EQ(g.TapCost, expectedTap);
        EXPECT_EQ(g.CostTapBoost, static_cast<int32_t>(static_cast<float>(price) * 1.1f) + 1000);
        EXPECT_EQ(t.store.getInt("CostTapBoost"), g.CostTapBoost);
        EXPECT_EQ(t.store.getFloat("TapCost"), g.TapCost);
        EXPECT_EQ(g.TapSound.plays(), clicks + 1);
        // The first six-character price, 108.2K for the 25th upgrade, switches the font to 55 for good.
        EXPECT_EQ(g.TapCost_Text.fontSize(), upgrades < 24 ? initialFont : 55.0f) << g.TapCost_Text.text();
        if (upgrades == 24) {
            EXPECT_EQ(g.TapCost_Text.text(), "108.2K");
        }
        // The two panels are always opposite: the price shows up to and including 1000, the ad
        // face above it.
        EXPECT_EQ(g.TapBoostFreePanel.activeSelf(), g.TapCost > 1000);
        EXPECT_NE(g.TapBoostCostPanel.activeSelf(), g.TapCost > 1000);
    }
    EXPECT_EQ(upgrades, 25);
    EXPECT_EQ(std::vector<int32_t>(prices.begin(), prices.begin() + 6), firstPrices);
    EXPECT_EQ(g.TapCost_Text.text(), "120.0K");
    EXPECT_TRUE(g.TapBoostButton.interactable());

    // From here on a press asks for an ad; the stored price stays what it was.
    const float money = g.Money;
    const int32_t price = g.CostTapBoost;
    g.TapBoostVoid();
    EXPECT_EQ(g.AdsString, "TapBoostAds");
    EXPECT_EQ(g.Money, money);
    EXPECT_EQ(g.CostTapBoost, price);
    // No ad is ready, so the press leaves only the request and this notice, and takes no coins.
    EXPECT_EQ(g.Nehvatka_Text.text(), "Wait for the ad to load");
}

TEST(TapUpgrade, EdgesOfTheCoinPath) {
    struct Row {
        const char* what;
        float tapCost, money;
        bool upgraded, adRequested, adFace;
    };
    // The limits differ at 1000: coins are accepted only below it, while the ad face appears only
    // above it. So exactly 1000 asks for an ad under the price face, and 984.97 x 1.1, about 1083,
    // swaps the face at once.
    const Row rows[] = {
        {"too few coins: only the click", 100, 1999, false, false, false},
        {"exactly the price is enough", 100, 2000, true, false, false},
        {"984.97 crosses 1000 and swaps to the ad face", 984.97f, 5000, true, false, true},
        {"exactly 1000 asks for an ad but keeps the price face", 1000, 5000, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TestGame t({}, kContent);
        t.store.setFloat("TapCost", r.tapCost);
        t.store.setFloat("Money", r.money);
        t.startPlaying();
        MainScript& g = t.g();
        g.ChooseBarInt = 1;
        g.CostProverkaVoid();
        // From 1000 up the button stays usable whatever the money, since the press no longer costs
        // coins.
        EXPECT_EQ(g.TapBoostButton.interactable(), r.tapCost >= 1000 || r.money >= 2000);
        const uint32_t clicks = g.TapSound.plays();
        const float money = g.Money;
        // Called directly, so the handler itself must refuse when coins are short, even though the
        // button is disabled then.
        g.TapBoostVoid();
        EXPECT_EQ(g.TapSound.plays(), clicks + 1);
        EXPECT_EQ(g.TapCost != r.tapCost, r.upgraded);
        EXPECT_EQ(g.Money, r.upgraded ? money - 2000 : money);
        EXPECT_EQ(g.AdsString == "TapBoostAds", r.adRequested);
        EXPECT_EQ(g.TapBoostFreePanel.activeSelf(), r.adFace);
        EXPECT_NE(g.TapBoostCostPanel.activeSelf(), r.adFace);
        EXPECT_EQ(g.NehvatkaAnimator.getBool("Active"), r.adRequested);  // no notice for too few coins
        // The press that crossed 1000 was still paid in coins; it is the next one that asks for an
        // ad.
        if (r.adFace) {
            g.TapBoostVoid();
            EXPECT_EQ(g.AdsString, "TapBoostAds");
        }
    }
}

TEST(TapUpgrade, TheAdRewardRaisesTheTapValueByATenth) {
    TestGame t({}, kContent);
    t.store.setFloat("TapCost", 1100);
    t.startPlaying();
    MainScript& g = t.g();
    // Through the one reward dispatch, as a watched video arrives.
    const uint32_t fanfares = g.RewardSound.plays();
    // AdsString names the reward that AdsReward() hands out, so it must be set first.
    g.AdsString = "TapBoostAds";
    g.AdsReward();
    EXPECT_EQ(g.RewardSound.plays(), fanfares + 1);
    EXPECT_EQ(g.TapCost, 1100 * 1.1f);
    EXPECT_EQ(t.store.getFloat("TapCost"), g.TapCost);
    EXPECT_EQ(g.TapCostString, "1.2K");
    EXPECT_EQ(g.FixTapCost_Text.text(), "Current income is 1210");
    EXPECT_TRUE(g.TapBoostFreePanel.activeSelf());
}

TEST(TapContent, TheLabelsSpeedRangesAreGivenAndOrdered) {
    for (const char* dir : {"game", "small"}) {
        SCOPED_TRACE(dir);
        TestGame t({}, test::contentDir(dir));
        const nlohmann::json& c = t.content.doc["components"]["TapVisualSC"];
        ASSERT_TRUE(c.is_object());
        std::set<std::string> names;
        for (auto it = c.begin(); it != c.end(); ++it) names.insert(it.key());
        // Comparing the whole set catches a missing or misspelt name as well as an extra one.
        EXPECT_EQ(names, (std::set<std::string>{"SpeedX_Min", "SpeedX_Max", "SpeedY_Min", "SpeedY_Max"}));
        EXPECT_LE(c["SpeedX_Min"].get<float>(), c["SpeedX_Max"].get<float>());
        // Strictly above zero, so a label always moves vertically; the horizontal range has no
        // such limit, and equal ends are allowed in both.
        EXPECT_LT(0, c["SpeedY_Min"].get<float>());
        EXPECT_LE(c["SpeedY_Min"].get<float>(), c["SpeedY_Max"].get<float>());
    }
}

}  // namespace
}  // namespace th
