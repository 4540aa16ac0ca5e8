// The shipped content: both directories load and bind, both houses' groups are well formed for
// the construction rules (indices, pieces, boost prices, camera heights, optimised twins), the
// house goes up from the ground, every caption exists in both languages, and every touch
// target carries the minimum-size class.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::contentDir;
using test::TestGame;

TEST(GameContent, BothDirectoriesLoadBindAndStart) {
    for (const char* dir : {"game", "small"}) {
        SCOPED_TRACE(dir);
        TestGame t({}, contentDir(dir));
        ASSERT_TRUE(t.app);
        t.startPlaying();
        EXPECT_FALSE(t.active("LoadingMenu"));
    }
}

// A row of a camera height table: a piece height in [lo, hi) (or exactly lo when hi is 0).
struct HeightRow {
    float lo, hi;
    bool holds(float y) const { return hi == 0 ? y == lo : y >= lo && y < hi; }
};
constexpr HeightRow kFirstHouseTable[] = {
    {6.86f, 0},  {7.86f, 0},  {8.86f, 0},  {9.86f, 0},      {10.86f, 0},    {11.86f, 0},
    {12.86f, 0}, {13.86f, 0}, {14.86f, 0}, {15.86f, 16.0f}, {16.8f, 17.0f},
};
constexpr HeightRow kSecondHouseTable[] = {
    {6.8f, 7.0f},   {7.8f, 8.0f},   {8.86f, 0},     {9.86f, 0},     {10.8f, 11.0f}, {11.8f, 12.0f},
    {12.8f, 13.0f}, {13.8f, 14.0f}, {14.8f, 15.0f}, {15.8f, 16.0f}, {16.8f, 17.0f},
};

// Two subtrees are twins: the same names, positions and shape, child by child.
void expectTwins(Scene& s, NodeId a, NodeId b, const std::string& where) {
    ASSERT_EQ(s.children(a).size(), s.children(b).size()) << where;
    EXPECT_TRUE(s.localPosition(a) == s.localPosition(b)) << where;
    for (size_t k = 0; k < s.children(a).size(); ++k) {
        NodeId ca = s.children(a)[k], cb = s.children(b)[k];
        EXPECT_EQ(s.name(ca), s.name(cb)) << where;
        expectTwins(s, ca, cb, where + "/" + s.name(ca));
    }
}

// Checks that hold for every group of a house; collects the world heights of its pieces.
template <class Group>
void checkGroups(TestGame& t, const std::vector<Group>& groups, int house, std::vector<float>& heights) {
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        SCOPED_TRACE("house " + std::to_string(house) + " group " + std::to_string(i) + " " + g.NameGroup_ENG);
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
        const int32_t method = g.Buy_Button->BuildMetod;
        EXPECT_TRUE(method == 0 || method == 1 || (house == 2 && method == 2)) << "build method " << method;
        EXPECT_EQ(g.LockButton.size(), g.LockButtonCost_Text.size());

        if (house == 1) {
            EXPECT_EQ(g.OptimizeOff_Object.size(), 1u);
        }
        ASSERT_GE(g.OptimizeOn_Object.size(), g.OptimizeOff_Object.size());
        for (size_t j = 0; j < g.OptimizeOff_Object.size(); ++j)
            expectTwins(t.scene(), g.OptimizeOff_Object[j].id(), g.OptimizeOn_Object[j].id(),
                        g.OptimizeOff_Object[j].name());

        std::set<std::string> names;
        for (const TransformRef& piece : g.BuildObjectBox) {
            EXPECT_FALSE(t.scene().activeSelf(piece.id())) << piece.name() << " is shown before it is built";
            heights.push_back(piece.position().y);
            names.insert(piece.name());
            if (method == 1) {
                // The grow-in effect scales all three axes by the x scale.
                Vec3 s = t.scene().localScale(piece.id());
                EXPECT_TRUE(s.x == s.y && s.y == s.z) << piece.name() << " grows in but is not scaled uniformly";
            }
        }
        // The cornice step drops its "bv" pieces from 2 units and its "lv" pieces from 1.
        if (method == 2) {
            EXPECT_TRUE(names.count("bv") && names.count("lv"));
        }
    }
}

template <size_t N>
void expectEveryRowReached(const std::vector<float>& heights, const HeightRow (&table)[N]) {
    for (const HeightRow& row : table) {
        EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [&](float y) { return row.holds(y); }))
            << "no piece at the camera height row " << row.lo;
    }
}

TEST(GameContent, BothHousesAreWellFormedAndClimbTheirCameraTables) {
    TestGame t;
    ASSERT_TRUE(t.app);
    const auto& h1 = t.g().Build_1_Class_Box;
    const auto& h2 = t.g().Build_2_Class_Box;
    ASSERT_EQ(h1.size(), 23u);
    ASSERT_EQ(h2.size(), 37u);
    std::vector<float> heights1, heights2;
    checkGroups(t, h1, 1, heights1);
    checkGroups(t, h2, 2, heights2);
    expectEveryRowReached(heights1, kFirstHouseTable);
    expectEveryRowReached(heights2, kSecondHouseTable);

    // Above its floor the second house rests only on table rows, so every storey lifts the camera.
    for (float y : heights2) {
        if (y <= 6.36f) continue;
        EXPECT_TRUE(std::any_of(std::begin(kSecondHouseTable), std::end(kSecondHouseTable),
                                [&](const HeightRow& r) { return r.holds(y); }))
            << "a second-house piece rests at " << y << ", off the camera table";
    }
    // The house-completed banner of the second house comes with the grow-in step of group 36.
    EXPECT_EQ(h2.back().Buy_Button->BuildMetod, 1);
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
    checkGroups(t, groups, 1, heights);
    ASSERT_GE(heights.size(), 3u);
    EXPECT_EQ(heights[0], 6.86f);
    EXPECT_EQ(heights[1], 6.87f);
    EXPECT_EQ(heights[2], 7.86f);
}

// A row is locked while any lock node inside it is shown.
bool rowLocked(TestGame& t, int house, size_t j) {
    Scene& s = t.scene();
    NodeId row = t.node("BuildRow_" + std::to_string(house) + "_" + std::to_string(j));
    for (NodeId c : s.children(row))
        if (s.name(c).rfind("LockButton_", 0) == 0 && s.activeSelf(c)) return true;
    return false;
}

// Locks sit over the rows of later groups and vanish with their group, so nothing floats.
TEST(GameContent, RowsUnlockAsTheGroupsBelowThemComplete) {
    TestGame t;
    t.startPlaying();
    auto& h1 = t.g().Build_1_Class_Box;
    for (size_t i = 0; i < h1.size(); ++i) {
        for (const NodeRef& lock : h1[i].LockButton) {
            NodeId row = t.scene().parent(lock.id());
            const std::string& rowName = t.scene().name(row);
            const size_t j = std::stoul(rowName.substr(rowName.rfind('_') + 1));
            EXPECT_GT(j, i) << lock.name() << " covers a row that is not above its group";
        }
    }
    for (const auto& [house, count] : {std::pair{1, h1.size()}, std::pair{2, t.g().Build_2_Class_Box.size()}}) {
        EXPECT_FALSE(rowLocked(t, house, 0));
        for (size_t j : {size_t{1}, size_t{2}, count - 10})
            EXPECT_TRUE(rowLocked(t, house, j)) << "house " << house << " row " << j;
    }

    t.g().Money = 1e6f;
    for (int k = 0; k < h1[0].pieceCount(); ++k) t.invoke("House_1_Build_Standart", 0);
    ASSERT_TRUE(h1[0].complete());
    EXPECT_FALSE(rowLocked(t, 1, 1));  // the floor slab stands on the foundation
    EXPECT_TRUE(rowLocked(t, 1, 2));   // the walls stand on the slab
}

// A rich player builds each house group by group through the build buttons: every row is free
// when its turn comes, the camera climbs to the top of its table, and the last group completes
// the house.
TEST(GameContent, EachHouseBuildsFromTheGroundToTheRoofInOrder) {
    TestGame t;
    t.startPlaying();
    auto buildAll = [&](auto& groups, int house) {
        for (size_t j = 0; j < groups.size(); ++j) {
            SCOPED_TRACE("house " + std::to_string(house) + " group " + std::to_string(j));
            EXPECT_FALSE(rowLocked(t, house, j));
            while (!groups[j].complete()) {
                t.g().Money = 1e12f;
                t.g().MoneyVidZn = t.g().Money;
                const int32_t before = groups[j].BuildIndex;
                groups[j].Buy_Button->Building();
                ASSERT_EQ(groups[j].BuildIndex, before + 1);
            }
            t.advance(0.5);  // the effects bring the pieces into place
        }
        EXPECT_EQ(t.text("Nehvatka_Text"), "The house is completed!");
    };
    buildAll(t.g().Build_1_Class_Box, 1);
    EXPECT_FLOAT_EQ(t.g().Visota_Y_New, 13.0f);
    // Showing the second house puts the camera marker at that house's height, as a house switch does.
    const TransformRef& marker = t.g().Cam_SC.CameraVisota;
    marker.setPosition({marker.position().x, t.g().Visota_Y_New2, marker.position().z});
    buildAll(t.g().Build_2_Class_Box, 2);
    EXPECT_FLOAT_EQ(t.g().Visota_Y_New2, 13.0f);
}

// Every label outside the other language's variants: Russian after a Russian start, English after
// an English one (amount suffixes, the income rate's " / sec" and "x2" are the same in both).
TEST(GameContent, EveryCaptionFollowsTheLanguage) {
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        SystemInfo sys;
        sys.language = lang;
        TestGame t(sys);
        t.startPlaying();
        const bool ru = std::string(lang) == "ru";
        Scene& s = t.scene();
        std::set<uint32_t> other;
        for (const NodeRef& n : ru ? t.g().FreeTextBoxENG : t.g().FreeTextBoxRU) other.insert(n.id().index);
        ASSERT_EQ(t.g().FreeTextBoxRU.size(), t.g().FreeTextBoxENG.size());
        EXPECT_GT(t.g().FreeTextBoxRU.size(), 50u);

        const std::regex cyrillic("[\xD0\xD1]");
        const std::regex neutral("x[0-9]+|[0-9][KMB]|/ sec");
        int checked = 0;
        std::function<void(NodeId, bool)> walk = [&](NodeId id, bool skip) {
            skip = skip || other.count(id.index);
            if (const LabelPart* l = s.label(id); l && !skip) {
                ++checked;
                if (ru) {
                    const std::string rest = std::regex_replace(l->text, neutral, "");
                    EXPECT_FALSE(std::any_of(rest.begin(), rest.end(),
                                             [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
                        << s.name(id) << " reads \"" << l->text << "\" in a Russian game";
                } else {
                    EXPECT_FALSE(std::regex_search(l->text, cyrillic))
                        << s.name(id) << " reads \"" << l->text << "\" in an English game";
                }
            }
            for (NodeId c : s.children(id)) walk(c, skip);
        };
        for (NodeId top : s.children(NodeId{})) walk(top, false);
        EXPECT_GT(checked, 500);
    }
}

// Everything a finger presses carries the class that gives it at least 44 x 44 CSS pixels.
TEST(GameContent, EveryTouchTargetHasTheMinimumSize) {
    TestGame t;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
        const nlohmann::json render = n.value("render", nlohmann::json::object());
        if (n.contains("button") || render.value("pointer", false)) {
            const std::string cls = render.value("class", "");
            EXPECT_TRUE(std::regex_search(cls, std::regex("(^| )tap( |$)")))
                << n.value("name", "") << " has class \"" << cls << "\"";
        }
        for (const auto& c : n.value("children", nlohmann::json::array())) walk(c);
    };
    for (const auto& n : t.content.doc["nodes"]) walk(n);
}

}  // namespace
}  // namespace th
