// The boost lists and group boost levels on the small content: coin-paid levels up to 5, then
// levels paid by a rewarded video of the demonstration network, and the tutorial's coin gift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::device;
using test::TestGame;

// Plays the boost menu through the whole game and compares what it shows, what it stores and what
// it pays. The fixture writes its saved keys first and starts playing afterwards, because the
// groups take their levels and incomes from the store at start-up. The tests then tap buttons by
// name or invoke a handler directly. A coin-paid level is settled within that call, while an
// ad-paid one notes a tag and a group index and waits for the video to finish.
const std::string kContent = test::contentDir("small");

// Past the tutorial, on an Android phone (so rewarded videos load), with group 0 of each house
// complete: the first at boost level 4 with an income of 100, the second (owned) at level 5
// with an income of 200.
struct Game {
    TestGame t;
    // With level1 at 4 the next step is the last one paid in coins, at 5 it is paid by a video,
    // and at 10 there is none.
    explicit Game(PlatformKind platform = PlatformKind::Android, int32_t level1 = 4) : t(device(platform), kContent) {
        t.finishTutorial();
        t.store.setInt("BuildIndex0", 1);
        t.store.setFloat("FixedCost0", 100);
        t.store.setInt("BoostInt0", level1);
        t.store.setInt("BdfAdR", 1);
        // The second house's keys carry _2 before the group index, so BuildIndex_20 is its group 0
        // and not a group 20.
        t.store.setInt("BuildIndex_20", 2);
        // An income twice the first group's makes the 5 % step 10 here against 5 there, so a raise
        // given to the wrong house shows in the total income.
        t.store.setFloat("FixedCost_20", 200);
        t.store.setInt("BoostInt_20", 5);
        t.startPlaying();
    }
    MainScript& g() { return t.g(); }
    Build_1_Class& first() { return g().Build_1_Class_Box[0]; }
    Build_2_Class& second() { return g().Build_2_Class_Box[0]; }
    void tap(const std::string& button) { test::tap(t, button); }
    // Reads the names of the first n children in scene order. A shorter list gives fewer names, so
    // a comparison with kSharedRows then fails instead of passing on a part.
    std::vector<std::string> headOf(const std::string& list, size_t n) {
        std::vector<std::string> names;
        for (NodeId c : t.scene().children(t.node(list))) {
            if (names.size() == n) break;
            names.push_back(t.scene().name(c));
        }
        return names;
    }
};

const std::vector<std::string> kSharedRows{"TapBoostPanel", "OfflineDohodBoostPanel", "OfflineTimeBoostPanel"};

TEST(Boosts, TheSharedRowsHeadTheBoostListOfTheHouseOnScreen) {
    Game a;
    MainScript& g = a.g();
    a.tap("BoostMenuButon");
    EXPECT_EQ(g.ChooseBarInt, 1);
    EXPECT_EQ(g.MainScroll.content(), a.t.node("BoostList1"));
    EXPECT_TRUE(a.t.active("BoostList1"));
    EXPECT_FALSE(a.t.active("BuildList1"));
    EXPECT_FALSE(g.BoostMenuButon.interactable());
    EXPECT_EQ(a.headOf("BoostList1", 3), kSharedRows);
    EXPECT_EQ(g.WindowSound.plays(), 1u);

    a.tap("House_2_BuyButton");
    // Shown by hand, so that finding it hidden below proves that opening the boosts hides it.
    g.BoostButton_Animator.setActive(true);
    a.tap("BoostMenuButon");
    EXPECT_EQ(g.ChooseBarInt, 3);
    EXPECT_EQ(g.MainScroll.content(), a.t.node("BoostList2"));
    EXPECT_EQ(a.headOf("BoostList2", 3), kSharedRows);
    // The rows move between the lists and are not copied: without them the first list begins with
    // its own group 0 again.
    EXPECT_EQ(a.headOf("BoostList1", 1), std::vector<std::string>{"BoostButton_1_0"});
    EXPECT_TRUE(a.t.active("TapBoostButton"));
    EXPECT_FALSE(g.BoostButton_Animator.activeSelf());

    a.tap("House1Button");
    a.tap("BoostMenuButon");
    EXPECT_EQ(a.headOf("BoostList1", 3), kSharedRows);
}

// Tries one coin less than the price and then the exact price, so a check that demanded more than
// the price would fail the second row.
TEST(Boosts, LevelFourToFiveTakesCoinsExactlyAtThePrice) {
    struct Row {
        float money;
        bool buys;
    };
    for (const Row r : {Row{3199, false}, Row{3200, true}}) {
        SCOPED_TRACE(r.money);
        Game a;
        MainScript& g = a.g();
        a.tap("BoostMenuButon");
        ASSERT_EQ(a.first().BoostCost, 3200);
        // Both amounts are set because a purchase has to lower both, as the two zeros below check.
        g.Money = g.MoneyVidZn = r.money;
        const float income = g.FixedMoney;
        const uint32_t taps = g.TapSound.plays();
        const int vibrations = a.t.haptics.count;
        // Invoked by name and not tapped, so the refusal at 3199 comes from the handler and not
        // from a button that takes no tap.
        a.t.invoke("BoostVoid_Build_0", 0);
        if (!r.buys) {
            EXPECT_EQ(a.first().BoostInt, 4);
            EXPECT_EQ(g.Money, r.money);
            EXPECT_EQ(g.FixedMoney, income);
            EXPECT_EQ(g.TapSound.plays(), taps);
            continue;
        }
        EXPECT_EQ(a.first().BoostInt, 5);
        EXPECT_EQ(a.t.store.getInt("BoostInt0"), 5);
        EXPECT_EQ(g.Money, 0.0f);
        EXPECT_EQ(g.MoneyVidZn, 0.0f);
        EXPECT_EQ(a.t.store.getFloat("Money"), 0.0f);
        EXPECT_EQ(g.FixedMoney, income + 5.0f) << "5 % of the group's income of 100";
        EXPECT_EQ(a.t.store.getFloat("FixedMoney"), g.FixedMoney);
        EXPECT_EQ(g.TapSound.plays(), taps + 1);
        EXPECT_EQ(a.t.haptics.count, vibrations + 1);
        EXPECT_TRUE(a.t.active("BoostFreePanel_1_0"));
        EXPECT_FALSE(a.t.active("BoostCostPanel_1_0"));
        EXPECT_TRUE(a.first().BoostUpgradeButton.interactable()) << "the next level needs no coins";
        // The level is 5 now, but this step was still a coin-paid one and must not start a video
        // as well.
        EXPECT_FALSE(a.t.ads.onScreen().has_value());
    }
}

TEST(Boosts, FromLevelFiveAWatchedVideoRaisesTheGroupOfTheHouseOnScreen) {
    enum class End { Finish, Close, NotReady };
    struct Row {
        const char* name;
        int32_t house;
        End end;
        bool raised;
    };
    const Row rows[] = {
        {"first house, watched", 0, End::Finish, true},
        {"first house, closed early", 0, End::Close, false},
        {"second house, watched", 1, End::Finish, true},
        {"no ad to show", 0, End::NotReady, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // On PlatformKind::Other the network is not initialised, which is how the last row gets a
        // request with no ad to show.
        Game a(r.end == End::NotReady ? PlatformKind::Other : PlatformKind::Android, 5);
        MainScript& g = a.g();
        if (r.house == 1) a.tap("House_2_BuyButton");
        a.tap("BoostMenuButon");
        g.Money = g.MoneyVidZn = 1e6f;
        const float income = g.FixedMoney;
        const uint32_t rewards = g.RewardSound.plays();
        a.tap(r.house == 0 ? "BoostUpgradeButton_1_0" : "BoostUpgradeButton_2_0");
        EXPECT_EQ(g.AdsString, "BoostBuildAds");
        // Both houses request with index 0, so the index alone does not name the group; the house
        // on screen decides between them.
        EXPECT_EQ(g.AdsBoostBuildIndex, 0);
        EXPECT_EQ(g.Money, 1e6f) << "ad-paid levels take no coins";
        if (r.end == End::NotReady) {
            EXPECT_EQ(g.Nehvatka_Text.text(), "Wait for the ad to load");
        } else {
            ASSERT_EQ(a.t.ads.onScreen(), AdType::RewardedVideo);
            EXPECT_EQ(a.first().BoostInt + a.second().BoostInt, 10) << "nothing before the video ends";
            if (r.end == End::Finish) a.t.ads.finish();
            if (r.end == End::Close) a.t.ads.close();
        }
        const int32_t up = r.raised ? 1 : 0;
        EXPECT_EQ(a.first().BoostInt, 5 + (r.house == 0 ? up : 0));
        EXPECT_EQ(a.second().BoostInt, 5 + (r.house == 1 ? up : 0));
        // A raise adds 5 % of the group's saved income: 5 of 100 in the first house, 10 of 200 in
        // the second.
        EXPECT_EQ(g.FixedMoney, income + (r.raised ? (r.house == 0 ? 5.0f : 10.0f) : 0.0f));
        EXPECT_EQ(g.RewardSound.plays(), rewards + (r.raised ? 1u : 0u));
        if (r.raised) {
            EXPECT_EQ(a.t.store.getInt(r.house == 0 ? "BoostInt0" : "BoostInt_20"), 6);
        }
        EXPECT_EQ(g.Money, 1e6f);
    }
}

TEST(Boosts, AGroupAtTheTopLevelOrOutsideTheHouseGainsNothing) {
    Game a(PlatformKind::Android, 10);
    MainScript& g = a.g();
    g.Money = 1e9f;
    const float income = g.FixedMoney;
    // Index 0 is the group at level 10, 3 is one past the last group and -1 lies before the first,
    // so both ends of the range are tried.
    for (int32_t index : {0, 3, -1}) {
        SCOPED_TRACE(index);
        a.t.invoke("BoostVoid_Build_0", index);
        EXPECT_FALSE(a.t.ads.onScreen().has_value());
        // A video granted for such a group (requested from elsewhere) changes nothing either.
        g.AdsBoostBuildIndex = index;
        g.AdsString = "BoostBuildAds";
        // Called directly, the reward runs without a video and has to refuse the level or the
        // index itself.
        g.AdsReward();
    }
    EXPECT_EQ(a.first().BoostInt, 10);
    EXPECT_EQ(a.t.store.getInt("BoostInt0"), 10);
    EXPECT_EQ(g.FixedMoney, income);
    EXPECT_EQ(g.Money, 1e9f);
}

TEST(Boosts, TheTutorialPromptPaysItsGiftOnce) {
    struct Row {
        const char* name;
        bool prompt;
        bool paidBefore;
        float gift;
    };
    const Row rows[] = {
        {"at the prompt", true, false, 10000},
        {"at the prompt, already paid", true, true, 0},
        {"without the prompt", false, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Game a;
        MainScript& g = a.g();
        // Written after the game has started, which works because the key is looked up when the
        // button is tapped.
        if (r.paidBefore) a.t.store.setInt("obuchDengi", 1);
        g.ObuchPanel_3.setActive(r.prompt);
        g.BoostButton_Animator.setActive(r.prompt);
        const float money = g.Money;
        a.tap("BoostMenuButon");
        EXPECT_EQ(g.Money, money + r.gift);
        EXPECT_EQ(a.t.store.has("obuchDengi"), r.prompt || r.paidBefore);
        EXPECT_FALSE(g.ObuchPanel_3.activeSelf());
        // The tutorial moves on even when the gift was paid before: the panel and the arrow follow
        // the prompt, not the payment.
        EXPECT_EQ(g.ObuchPanel_5.activeSelf(), r.prompt);
        EXPECT_EQ(g.BoostStrelka.activeSelf(), r.prompt);
        EXPECT_FALSE(g.BoostButton_Animator.activeSelf());
        EXPECT_EQ(g.ChooseBarInt, 1);
        EXPECT_EQ(g.MainScroll.content(), a.t.node("BoostList1"));

        // Back to building and to the boosts again at the prompt: paid once in all.
        a.tap("House1Button");
        // The first opening hid the panel, so it is raised again to try for a second gift.
        g.ObuchPanel_3.setActive(true);
        a.tap("BoostMenuButon");
        // Totals over both openings: 10000 + 0 in the first row, 0 + 0 in the second, and 0 +
        // 10000 in the third, whose first opening left the gift unpaid.
        EXPECT_EQ(g.Money, money + (r.paidBefore ? 0.0f : 10000.0f));
        a.t.advance(1.0);
        EXPECT_EQ(a.t.store.getFloat("Money"), g.Money) << "the income tick saves the gift";
    }
}

}  // namespace
}  // namespace th
