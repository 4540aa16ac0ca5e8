// Building group records on the real game: set-up from saved keys, one piece at a time, the
// price growth and its texts, and the boost levels.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

// Calls the group records' own methods on a started game and checks each result in the record, its
// labels and the store. Build adds one piece and Boost one level, and the tests reach the state
// they need by setting fields before the call, with no coins involved. The restoring tests work
// the other way: they write keys first and then start the game, which reads them. Keys end in the
// group's index, so Cost2 belongs to kBig and Cost0 to the single-piece group.
const std::string kContent = test::contentDir("small");
// Group 2 of the small content's first house: 12 pieces, price 900, income 18 + 4.5 a piece.
constexpr size_t kBig = 2;

TEST(BuildGroup, PriceTextsAndTheirFontSizes) {
    struct Row {
        int32_t value;
        const char* text;
        float fontSize;
    };
    // The unit is picked before rounding: 999999 is below a million, so it stays in K and rounds
    // up to 1000.0K. Among these texts the six characters of 150.0K get size 55, while the seven
    // of 1000.0K and 2147.5M keep 59.
    constexpr Row kRows[] = {
        {950, "950", 59},        {999, "999", 59},      {1000, "1.0K", 59},    {150000, "150.0K", 55},
        {999999, "1000.0K", 59}, {1000000, "1.0M", 59}, {2500000, "2.5M", 59}, {INT32_MAX, "2147.5M", 59},
    };
    TestGame t({}, kContent);
    t.startPlaying();
    Build_1_Class& grp = t.g().Build_1_Class_Box[kBig];
    // One group takes all rows in turn, so the row after 150.0K also shows that the size returns
    // from 55 to 59.
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(groupPriceText(r.value), r.text);
        grp.Cost = r.value;
        grp.CostToString();
        EXPECT_EQ(grp.Cost_Text.text(), r.text);
        EXPECT_EQ(grp.Cost_Text.fontSize(), r.fontSize);
        grp.BoostCost = r.value;
        grp.BoostCostToString();
        EXPECT_EQ(grp.BoostCost_Text.text(), r.text);
        EXPECT_EQ(grp.BoostCost_Text.fontSize(), r.fontSize);
    }
}

TEST(BuildGroup, EachPieceGrowsThePriceAndTheIncomeAndSavesThem) {
    TestGame t({}, kContent);
    t.startPlaying();
    Build_1_Class& grp = t.g().Build_1_Class_Box[kBig];
    grp.Cost = 1000;
    grp.ProcentCost = 1.15f;

    // 1000 x 1.15 = 1150, 1150 x 1.15 = 1322.5 and 1322 x 1.15 = 1520.3. The first needs a product
    // rounded to float: 1.15f lies just under 1.15, and a double product of about 1149.99998 would
    // truncate to 1149.
    const int32_t kPrices[] = {1150, 1322, 1520};  // each product truncated
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        grp.Build();
        // BuildIndex counts the built pieces and so is also the index of the next one: after k
        // builds piece k - 1 shows and piece k does not.
        EXPECT_EQ(grp.BuildIndex, k);
        EXPECT_TRUE(grp.BuildObjectBox[static_cast<size_t>(k - 1)].activeSelf());
        EXPECT_FALSE(grp.BuildObjectBox[static_cast<size_t>(k)].activeSelf());
        EXPECT_EQ(t.store.getInt("BuildIndex2"), k);
        EXPECT_EQ(grp.Slider_Text.text(), std::to_string(k) + " / 12");
        EXPECT_EQ(grp.ProgressSlider.value(), static_cast<float>(k));
        EXPECT_EQ(grp.Cost, kPrices[k - 1]);
        EXPECT_EQ(t.store.getInt("Cost2"), kPrices[k - 1]);
        // The income grows by a fixed 4.5 and does not compound like the price: 22.5, 27, then
        // 31.5.
        EXPECT_EQ(grp.FixedCost, 18 + 4.5f * static_cast<float>(k));
        EXPECT_EQ(t.store.getFloat("FixedCost2"), grp.FixedCost);
    }
    EXPECT_EQ(grp.Cost_Text.text(), "1.5K");
    EXPECT_EQ(grp.FixedCost_Text.text(), "32 / sec");  // 31.5 rounds half away from zero

    // A price past the int range is held at the largest int.
    grp.Cost = 2000000000;
    // 2000000000 x 1.15 is 2.3 billion, above INT32_MAX. Converting such a float to int is
    // undefined in C++, so the limit has to come before the conversion.
    grp.Build();
    EXPECT_EQ(grp.Cost, INT32_MAX);
}

TEST(BuildGroup, TheLastPieceCompletesTheGroupWithoutGrowingItsPrice) {
    TestGame t({}, kContent);
    t.startPlaying();
    Build_1_Class& one = t.g().Build_1_Class_Box[0];  // a group of a single piece
    ASSERT_EQ(one.pieceCount(), 1);
    const int32_t cost = one.Cost;
    const float income = one.FixedCost;

    one.Build();
    EXPECT_TRUE(one.complete());
    EXPECT_TRUE(one.BuildObjectBox[0].activeSelf());
    EXPECT_FALSE(one.ButtonPanel.activeSelf());
    EXPECT_TRUE(one.FullButtonPanel.activeSelf());
    // The locks that waited for this group open with its last piece.
    for (auto& lock : one.LockButton) EXPECT_FALSE(lock.activeSelf());
    EXPECT_TRUE(one.BoostButton.activeSelf());
    EXPECT_EQ(one.Cost, cost);
    EXPECT_EQ(one.FixedCost, income);
    // Price and income are saved when they grow, so a group finished by its first piece leaves
    // neither key behind.
    EXPECT_FALSE(t.store.has("Cost0"));
    EXPECT_FALSE(t.store.has("FixedCost0"));
    EXPECT_EQ(t.store.getInt("BuildIndex0"), 1);
    EXPECT_EQ(one.FixedBoostCost_Text.text(), "Current income is 2");
}

TEST(BuildGroup, BoostLevelsMoveFromCoinsToAdsAndStopAtTen) {
    TestGame t({}, kContent);
    t.startPlaying();
    Build_1_Class& grp = t.g().Build_1_Class_Box[kBig];
    ASSERT_EQ(grp.FixedCost, 18.0f);

    grp.Boost();  // 0 -> 1: the next coin price
    // BoostCostBox is indexed by the level already reached: at level 1, entry 1 is the price of
    // level 2. The percentage text looks ahead in the same way, (1 + 1) x 5 = 10.
    EXPECT_EQ(grp.BoostCost, grp.BoostCostBox[1]);
    EXPECT_EQ(grp.BoostCost_Text.text(), "3.6K");
    EXPECT_EQ(grp.BoostProcent_Text.text(), "10% More");
    EXPECT_EQ(t.store.getInt("BoostInt2"), 1);

    grp.BoostInt = 4;
    // Setting the level by hand does not bring its price along, so the price is set too; the check
    // after the step then shows that it stayed.
    grp.BoostCost = grp.BoostCostBox[4];
    // Disabled first, so that finding it enabled below proves the step did it.
    grp.BoostUpgradeButton.setInteractable(false);
    grp.Boost();  // 4 -> 5: the ad-paid levels begin
    EXPECT_EQ(grp.BoostInt, 5);
    // Reaching level 5 looks up no further coin price, so the one of level 4 stays.
    EXPECT_EQ(grp.BoostCost, grp.BoostCostBox[4]);
    EXPECT_FALSE(grp.BoostCostPanel.activeSelf());
    EXPECT_TRUE(grp.BoostFreePanel.activeSelf());
    EXPECT_TRUE(grp.BoostUpgradeButton.interactable());
    EXPECT_EQ(grp.BoostProcent_Text.text(), "30% More");
    EXPECT_EQ(grp.FixedBoostCost_Text.text(), "Current income is 23");  // 1.25 x 18 = 22.5
    EXPECT_EQ(grp.BoostSlider.value(), 5.0f);

    grp.BoostInt = 9;
    grp.Boost();  // 9 -> 10: the maximum
    EXPECT_EQ(grp.BoostProcent_Text.text(), "Max.");
    EXPECT_FALSE(grp.BoostUpgradeButton.activeSelf());
    EXPECT_TRUE(grp.BoostFullText.activeSelf());
    // 1.5 x 18 = 27: ten levels of 5 % each, added up and not compounded.
    EXPECT_EQ(grp.FixedBoostCost_Text.text(), "Current income is 27");
    EXPECT_EQ(t.store.getInt("BoostInt2"), 10);
}

TEST(BuildGroup, SetUpRestoresTheGroupFromItsSavedKeys) {
    struct Row {
        const char* what;
        std::optional<int32_t> buildIndex, boostInt, cost;
        int32_t wantBuilt, wantBoost;
        const char* wantBoostText;
        int32_t wantCost = 0;  // 0: the saved price, or the scene's when none is saved
    };
    // Values out of range are mended in two ways. A piece count is held to the nearest end, so 13
    // becomes 12 and -1 becomes 0, but a boost level outside 0 to 10 falls back to 0, so 11 does
    // not become 10.
    const Row kRows[] = {
        {"nothing saved", {}, {}, {}, 0, 0, "5% More"},
        {"part built", 3, 2, 5000, 3, 2, "15% More"},
        {"complete", 12, {}, {}, 12, 0, "5% More"},
        {"ad-paid boost level", 5, 7, {}, 5, 7, "40% More"},
        {"boost at maximum", 12, 10, {}, 12, 10, "Max."},
        // Past the last piece is complete: the price it kept belongs to a finished group.
        {"pieces past the count", 13, {}, 5000, 12, 0, "5% More"},
        {"pieces far past the count", INT32_MAX, {}, {}, 12, 0, "5% More"},
        {"price below the first", 3, {}, 899, 3, 0, "5% More", 900},
        {"price of zero", 3, {}, 0, 3, 0, "5% More", 900},
        {"negative pieces", -1, {}, {}, 0, 0, "5% More"},
        {"boost past ten", 2, 11, {}, 2, 0, "5% More"},
        {"negative boost", 2, -1, {}, 2, 0, "5% More"},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        TestGame t({}, kContent);
        if (r.buildIndex) t.store.setInt("BuildIndex2", *r.buildIndex);
        if (r.boostInt) t.store.setInt("BoostInt2", *r.boostInt);
        if (r.cost) t.store.setInt("Cost2", *r.cost);
        // Taken before the game starts, while the record still holds the scene's values; the saved
        // keys take effect in startPlaying.
        Build_1_Class& grp = t.g().Build_1_Class_Box[kBig];
        // Set-up leaves this text alone for a complete group, so the scene's own is kept to
        // compare with.
        const std::string sceneSlider = grp.Slider_Text.text();
        const int32_t sceneBoostCost = grp.BoostCost;
        t.startPlaying();

        EXPECT_EQ(grp.BuildIndex, r.wantBuilt);
        for (int32_t i = 0; i < grp.pieceCount(); ++i)
            EXPECT_EQ(grp.BuildObjectBox[static_cast<size_t>(i)].activeSelf(), i < r.wantBuilt) << "piece " << i;
        const bool complete = r.wantBuilt == 12;
        EXPECT_EQ(grp.ButtonPanel.activeSelf(), !complete);
        EXPECT_EQ(grp.FullButtonPanel.activeSelf(), complete);
        EXPECT_EQ(grp.BoostButton.activeSelf(), complete);
        EXPECT_EQ(grp.Slider_Text.text(), complete ? sceneSlider : std::to_string(r.wantBuilt) + " / 12");

        // With no saved price this gives 900, a saved 5000 stays, and a saved 899 or 0 is raised
        // to the group's first price of 900.
        const int32_t cost = r.wantCost ? r.wantCost : r.cost.value_or(900);
        EXPECT_EQ(grp.Cost, cost);
        EXPECT_EQ(grp.Cost_Text.text(), groupPriceText(cost));

        EXPECT_EQ(grp.BoostInt, r.wantBoost);
        EXPECT_EQ(grp.BoostSlider.value(), static_cast<float>(r.wantBoost));
        EXPECT_EQ(grp.BoostProcent_Text.text(), r.wantBoostText);
        EXPECT_EQ(grp.BoostUpgradeButton.activeSelf(), r.wantBoost != 10);
        if (r.wantBoost >= 5) {
            // At the ad-paid levels and at the maximum, set-up leaves the scene's coin price as it
            // was.
            EXPECT_EQ(grp.BoostCost, sceneBoostCost);
            if (r.wantBoost < 10) {
                EXPECT_TRUE(grp.BoostFreePanel.activeSelf());
            }
        } else {
            EXPECT_EQ(grp.BoostCost, grp.BoostCostBox[static_cast<size_t>(r.wantBoost)]);
        }
    }
}

TEST(BuildGroup, LockLabelsShowThePriceAndShrinkOnlyForSixCharacters) {
    struct Row {
        int32_t cost;
        const char* text;
        bool shrinks;
    };
    // 1000.0K is longer than 150.0K and still keeps the layout's size, so the rule is a length of
    // exactly six and not six or more.
    constexpr Row kRows[] = {{5000, "5.0K", false}, {150000, "150.0K", true}, {999999, "1000.0K", false}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.cost);
        TestGame t({}, kContent);
        t.store.setInt("Cost0", r.cost);
        const LabelRef lock = t.g().Build_1_Class_Box[0].LockButtonCost_Text.at(0);
        lock.setFontSize(40);  // a size of the layout's own, kept unless the price needs 55
        t.startPlaying();
        EXPECT_EQ(lock.text(), r.text);
        EXPECT_EQ(lock.fontSize(), r.shrinks ? 55.0f : 40.0f);
    }
}

// The lock names the group it waits for and its price, which must follow that group's builds.
TEST(BuildGroup, LockPriceFollowsEveryPieceOfTheGroupItWaitsFor) {
    TestGame t({}, kContent);
    t.startPlaying();
    Build_1_Class& grp = t.g().Build_1_Class_Box[0];
    // An empty list would let the loop over the labels pass without comparing anything.
    ASSERT_FALSE(grp.LockButtonCost_Text.empty());
    for (int k = 0; k < 3; ++k) {
        grp.Build();
        SCOPED_TRACE(grp.Cost);
        // Compared with the live price after each call, so a label refreshed only at set-up would
        // fail as soon as the price grew.
        for (const LabelRef& lock : grp.LockButtonCost_Text) EXPECT_EQ(lock.text(), groupPriceText(grp.Cost));
    }
}

TEST(BuildGroup, RussianTexts) {
    SystemInfo ru;
    ru.language = "ru";
    TestGame t(ru, kContent);
    // At boost level 2 the 150 becomes 150 x 1.10 = 165 in the boost text, while the income label
    // keeps the unboosted 150.
    t.store.setFloat("FixedCost2", 150);
    t.store.setInt("BoostInt2", 2);
    t.startPlaying();
    Build_1_Class& grp = t.g().Build_1_Class_Box[kBig];
    EXPECT_EQ(grp.FixedCost_Text.text(), "150 / сек");
    EXPECT_EQ(grp.GroupName_Text.text(), grp.NameGroup);
    EXPECT_EQ(grp.BoostName_Text.text(), "Ускорение от: " + grp.NameGroup);
    EXPECT_EQ(grp.BoostProcent_Text.text(), "15% Больше");
    EXPECT_EQ(grp.FixedBoostCost_Text.text(), "Текущий доход 165");
    grp.BoostInt = 9;
    grp.Boost();
    EXPECT_EQ(grp.BoostProcent_Text.text(), "Макс.");
}

}  // namespace
}  // namespace th
