// The shipped content: both directories load and bind, and the first house's groups are well
// formed for the construction rules (indices, pieces, boost prices, camera heights).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;
using test::contentDir;

TEST(GameContent, BothDirectoriesLoadBindAndStart) {
    for (const char* dir : {"game", "small"}) {
        SCOPED_TRACE(dir);
        TestGame t({}, contentDir(dir));
        ASSERT_TRUE(t.app);
        t.startPlaying();
        EXPECT_FALSE(t.active("LoadingMenu"));
    }
}

// Checks that hold for every group of a first house; collects the world heights of its pieces.
void checkGroups(TestGame& t, std::vector<float>& heights) {
    const auto& groups = t.g().Build_1_Class_Box;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Build_1_Class& g = groups[i];
        SCOPED_TRACE("group " + std::to_string(i) + " " + g.NameGroup_ENG);
        EXPECT_EQ(g.GroupIndex, static_cast<int32_t>(i));
        EXPECT_GE(g.pieceCount(), 1);
        EXPECT_FALSE(g.NameGroup.empty());
        EXPECT_FALSE(g.NameGroup_ENG.empty());
        EXPECT_EQ(g.UnlockNameRU.empty(), g.UnlockNameEng.empty());
        EXPECT_GT(g.Cost, 0);
        EXPECT_GT(g.StartFixedCost, 0);
        ASSERT_GE(g.BoostCostBox.size(), 5u);
        EXPECT_TRUE(std::is_sorted(g.BoostCostBox.begin(), g.BoostCostBox.end()));
        ASSERT_TRUE(g.Buy_Button);
        EXPECT_TRUE(g.Buy_Button->BuildMetod == 0 || g.Buy_Button->BuildMetod == 1);
        EXPECT_EQ(g.OptimizeOff_Object.size(), 1u);
        EXPECT_EQ(g.OptimizeOn_Object.size(), 1u);
        for (const TransformRef& piece : g.BuildObjectBox) {
            EXPECT_FALSE(t.scene().activeSelf(piece.id())) << piece.name() << " is shown before it is built";
            heights.push_back(piece.position().y);
            if (g.Buy_Button->BuildMetod == 1) {
                // The grow-in effect scales all three axes by the x scale.
                Vec3 s = t.scene().localScale(piece.id());
                EXPECT_TRUE(s.x == s.y && s.y == s.z) << piece.name() << " grows in but is not scaled uniformly";
            }
        }
    }
}

TEST(GameContent, FirstHouseGroupsAreWellFormedAndClimbTheCameraTable) {
    TestGame t;
    ASSERT_TRUE(t.app);
    ASSERT_EQ(t.g().Build_1_Class_Box.size(), 23u);
    EXPECT_TRUE(t.g().Build_2_Class_Box.empty());
    std::vector<float> heights;
    checkGroups(t, heights);

    // Every step of the camera table is reached by some piece, so the camera climbs with the house.
    for (float step : {6.86f, 7.86f, 8.86f, 9.86f, 10.86f, 11.86f, 12.86f, 13.86f, 14.86f}) {
        EXPECT_NE(std::find(heights.begin(), heights.end(), step), heights.end()) << "no piece at " << step;
    }
    auto within = [&](float lo, float hi) {
        return std::any_of(heights.begin(), heights.end(), [&](float y) { return y >= lo && y < hi; });
    };
    EXPECT_TRUE(within(15.86f, 16.0f));
    EXPECT_TRUE(within(16.8f, 17.0f));
}

TEST(GameContent, SmallHouseHasTheFocusedGroups) {
    TestGame t({}, contentDir("small"));
    ASSERT_TRUE(t.app);
    const auto& groups = t.g().Build_1_Class_Box;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].pieceCount(), 1);
    EXPECT_EQ(groups[1].pieceCount(), 2);
    EXPECT_EQ(groups[2].pieceCount(), 12);
    std::vector<float> heights;
    checkGroups(t, heights);
    ASSERT_GE(heights.size(), 3u);
    EXPECT_EQ(heights[0], 6.86f);
    EXPECT_EQ(heights[1], 6.87f);
    EXPECT_EQ(heights[2], 7.86f);
}

}  // namespace
}  // namespace th
