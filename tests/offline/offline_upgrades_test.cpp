// The two upgrades of the offline limits: their coin path with its prices, the swap to the ad
// face at the bound, the ad path through the reward tags, and their labels in both languages.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::phone;
using test::TestGame;

const std::string kContent = test::contentDir("small");

// A started game whose store first holds `keys`.
struct Upgrades {
    TestGame t;
    // The order matters: the game is built, then `keys` writes into its store, then play starts,
    // so the values under test are already in place when the game reads its saves. With the
    // default empty function the store is left as the test game made it.
    explicit Upgrades(const std::function<void(Store&)>& keys = {}, const char* language = "en")
        : t(phone(language), kContent) {
        if (keys) keys(t.store);
        t.startPlaying();
    }
    MainScript& g() { return t.g(); }
    // The upgrade rows sit in the boost list, which another screen opens; press as its button does.
    void press(const std::string& op) { t.invoke(op); }
    bool shown(const std::string& node) { return t.scene().activeSelf(t.node(node)); }
    // Scans every limit icon without stopping at the first active one, so if several were on it
    // would give the highest index. An empty result means that no icon is on.
    std::optional<size_t> limitIcon() {
        std::optional<size_t> shown;
        for (size_t i = 0; i < g().offline.CoinsOfflineLimit.size(); ++i)
            if (g().offline.CoinsOfflineLimit[i].activeSelf()) shown = i;
        return shown;
    }
    // True only when exactly the ad panel is on; both panels on, or both off, gives false. It
    // reads each panel's own flag, so the boost list need not be open.
    bool adFace(const NodeRef& cost, const NodeRef& free) { return !cost.activeSelf() && free.activeSelf(); }
};

// The limit starts at 10 and 60 equal steps of 1.5 end at 100 (10 + 60 * 1.5). All these values
// are exact in a float, so the checks can use plain equality.
TEST(OfflineUpgrades, ThePercentageClimbsForCoinsToExactly100) {
    Upgrades u;
    MainScript& g = u.g();
    std::vector<int32_t> prices;
    for (int i = 0; i < 60; ++i) {
        // Refilled before each press so that coins never run out. Whole numbers below 2^24
        // (16777216) are exact in a float, so the subtraction expected below has no rounding
        // error.
        g.Money = 1e7f;
        prices.push_back(g.offline.OfflineBoostDohodCost);
        u.press("OfflineDohodBoostVoid");
        EXPECT_EQ(g.Money, 1e7f - static_cast<float>(prices.back()));
    }
    // Each price is the last one times 1.095 with the fraction dropped: 2398 * 1.095 = 2625.81
    // gives 2625, which is then the base of the next step.
    EXPECT_EQ(std::vector<int32_t>(prices.begin(), prices.begin() + 6),
              (std::vector<int32_t>{2000, 2190, 2398, 2625, 2874, 3147}));
    EXPECT_EQ(g.offline.OfflineDohodLimit, 100.0f);
    EXPECT_EQ(u.t.store.getFloat("OfflineDohodLimit"), 100.0f);
    EXPECT_EQ(u.t.store.getInt("OfflineBoostDohodCost"), g.offline.OfflineBoostDohodCost);
    EXPECT_TRUE(u.adFace(g.offline.OfflineDohodBoost_CostPanel, g.offline.OfflineDohodBoost_FreePanel));
    EXPECT_EQ(g.TapSound.plays(), 60u);
    EXPECT_EQ(g.offline.OfflineDohod_Text.text(), "100%");
    EXPECT_EQ(u.limitIcon(), 1u);
}

// Each press adds 90 seconds to the starting 600. The 33rd press reaches 3570, still below 3600,
// so a 34th is bought and lands on 3660: the last step passes the bound and isn't clamped to it.
TEST(OfflineUpgrades, TheTimeClimbsForCoinsTo3660Seconds) {
    Upgrades u;
    MainScript& g = u.g();
    std::vector<int32_t> prices;
    while (g.offline.OfflineTimeSeconds < 3600) {
        g.Money = 1e7f;
        prices.push_back(g.offline.OfflineBoostTimeCost);
        u.press("OfflineTimeBoostVoid");
    }
    EXPECT_EQ(prices.size(), 34u);
    // Here a price grows by a factor of 1.2, again without the fraction: 3456 * 1.2 = 4147.2 gives
    // 4147, and 4147 * 1.2 = 4976.4 gives 4976.
    EXPECT_EQ(std::vector<int32_t>(prices.begin(), prices.begin() + 6),
              (std::vector<int32_t>{2000, 2400, 2880, 3456, 4147, 4976}));
    EXPECT_EQ(g.offline.OfflineTimeSeconds, 3660);
    EXPECT_EQ(u.t.store.getInt("OfflineTimeSeconds"), 3660);
    EXPECT_EQ(g.offline.OfflineTime_Text.text(), "01:01:00");
    EXPECT_EQ(g.offline.OfflineTime_BoostButton_Text.text(), "Current offline time is 01:01:00");
    EXPECT_TRUE(u.adFace(g.offline.OfflineTimeBoost_CostPanel, g.offline.OfflineTimeBoost_FreePanel));
}

// Each case starts one step short of the bound, so a single purchase brings up the ad face. 98.5%
// goes to 100% for coins and to 101.5% by ad; 3570 s goes to 3660 s and then to 3750 s, shown as
// 01:02:30.
TEST(OfflineUpgrades, AtTheBoundTheButtonSwapsToAnAdThatRaisesWithoutLimit) {
    struct Case {
        const char* name;
        const char* op;
        const char* tag;
        std::function<void(Store&)> keys;
        std::function<std::string(MainScript&)> value;
        const char* afterCoins;
        const char* afterAd;
    };
    const Case cases[] = {
        {"percentage", "OfflineDohodBoostVoid", "OfflineDohodLimitAds",
         [](Store& s) { s.setFloat("OfflineDohodLimit", 98.5f); },
         [](MainScript& g) { return g.offline.OfflineDohod_Text.text(); }, "100%", "101.5%"},
        {"time", "OfflineTimeBoostVoid", "OfflineTimeSecondsAds",
         [](Store& s) { s.setInt("OfflineTimeSeconds", 3570); },
         [](MainScript& g) { return g.offline.OfflineTime_Text.text(); }, "01:01:00", "01:02:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Upgrades u(c.keys);
        MainScript& g = u.g();
        // Only the limit was saved, so the price is still the starting 2000 and 3000 coins remain.
        g.Money = 5000;
        u.press(c.op);
        EXPECT_EQ(c.value(g), c.afterCoins);
        EXPECT_EQ(g.Money, 3000.0f);

        // The next press asks for an ad and spends nothing; watched, it raises the limit again.
        g.Money = 0;
        u.press(c.op);
        EXPECT_EQ(g.AdsString, c.tag);
        // An assertion that ends the test, because the next line finishes the ad and needs one on
        // screen.
        ASSERT_EQ(u.t.ads.onScreen(), AdType::RewardedVideo);
        u.t.ads.finish();
        EXPECT_EQ(c.value(g), c.afterAd);
        EXPECT_EQ(g.RewardSound.plays(), 1u);
        EXPECT_EQ(g.Money, 0.0f);
    }
    // The saved limits come back past their bound, and the buttons with their ad faces.
    Upgrades restarted([](Store& s) {
        s.setFloat("OfflineDohodLimit", 101.5f);
        s.setInt("OfflineTimeSeconds", 3750);
    });
    EXPECT_TRUE(restarted.adFace(restarted.g().offline.OfflineDohodBoost_CostPanel,
                                 restarted.g().offline.OfflineDohodBoost_FreePanel));
    EXPECT_TRUE(restarted.adFace(restarted.g().offline.OfflineTimeBoost_CostPanel,
                                 restarted.g().offline.OfflineTimeBoost_FreePanel));
    // Above 100% the icon is number 3, while exactly 100% shows number 1.
    EXPECT_EQ(restarted.limitIcon(), 3u);
}

TEST(OfflineUpgrades, TooFewCoinsOnlyClick) {
    for (const char* op : {"OfflineDohodBoostVoid", "OfflineTimeBoostVoid"}) {
        SCOPED_TRACE(op);
        Upgrades u;
        MainScript& g = u.g();
        // One coin less than the starting price of 2000 for either upgrade.
        g.Money = 1999;
        // Taken before the press, so the comparison below catches a write to any key, not only to
        // those of the two upgrades.
        const auto keys = u.t.store.values();
        u.press(op);
        EXPECT_EQ(g.Money, 1999.0f);
        EXPECT_EQ(u.t.store.values(), keys);
        EXPECT_EQ(g.offline.OfflineDohodLimit, 10.0f);
        EXPECT_EQ(g.offline.OfflineTimeSeconds, 600);
        EXPECT_EQ(g.TapSound.plays(), 1u);
    }
}

TEST(OfflineUpgrades, LabelsInBothLanguages) {
    struct Case {
        const char* language;
        float limit;
        int32_t price;
        const char* sentence;
        const char* percent;
        std::optional<size_t> icon;
        const char* priceText;
        float priceSize;
    };
    // The price text keeps one decimal, so 99949 reads 99.9K. The font shrinks to 55 for 100.0K
    // but is 59 again for the longer 1000.0K. The icon also depends on the limit: 10 shows icon 0,
    // 11.5 icon 2, 100 icon 1, and 1000.5 none at all.
    const Case cases[] = {
        {"en", 10, 2000, "Current offline limit is 10%", "10%", 0, "2.0K", 59},
        {"en", 11.5f, 99949, "Current offline limit is 11.5%", "11.5%", 2, "99.9K", 59},
        {"ru", 100, 100000, "Текущий доход вне сети 100%", "100%", 1, "100.0K", 55},
        {"ru", 1000.5f, 1000000, "Текущий доход вне сети 1000.5%", "1000.5%", std::nullopt, "1000.0K", 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        Upgrades u(
            [&](Store& s) {
                s.setFloat("OfflineDohodLimit", c.limit);
                s.setInt("OfflineBoostDohodCost", c.price);
                // 5400 s is 01:30:00, the time in both expected sentences.
                s.setInt("OfflineTimeSeconds", 5400);
            },
            c.language);
        MainScript& g = u.g();
        EXPECT_EQ(g.offline.OfflineDohod_BoostButton_Text.text(), c.sentence);
        EXPECT_EQ(g.offline.OfflineDohod_Text.text(), c.percent);
        EXPECT_EQ(u.limitIcon(), c.icon);
        EXPECT_EQ(g.offline.OfflineDohod_BoostCost_Text.text(), c.priceText);
        EXPECT_EQ(g.offline.OfflineDohod_BoostCost_Text.fontSize(), c.priceSize);
        const bool ru = std::string(c.language) == "ru";
        EXPECT_EQ(g.offline.OfflineTime_BoostButton_Text.text(),
                  ru ? "Текущее время вне сети 01:30:00" : "Current offline time is 01:30:00");
        // The captions that exist in both languages show the player's.
        EXPECT_EQ(u.shown("FreeTextRU_OfflineDohodTitle"), ru);
        EXPECT_EQ(u.shown("FreeTextENG_OfflineDohodTitle"), !ru);
        EXPECT_EQ(g.OfflineDohodOtmenaText.text(), ru ? "НЕТ, СПАСИБО" : "NO, THANKS");
    }
}

}  // namespace
}  // namespace th
