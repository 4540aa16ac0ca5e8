// The screen-size layout picked at start-up and the swap of completed groups for their twins.
#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

// Starts the whole game on simulated devices and checks which layout it takes from platform and
// screen size, then checks when finished building groups are replaced by their twin nodes. Screen
// and saved values are set before startPlaying, because both the layout and the first swap happen
// during start-up. The layout tests then compare positions, scales and camera distances exactly.
// The swap tests read the active state of the two nodes of a group, and afterwards drive the game
// through its operations to see when a later swap takes place.
SystemInfo device(PlatformKind platform, int w, int h) {
    SystemInfo s;
    s.platform = platform;
    s.screenWidth = w;
    s.screenHeight = h;
    return s;
}

// Where the scene places the top panel and the settings button before any adjustment.
constexpr Vec3 kPhonePanel{0, 1290, 0};
constexpr float kPhoneSettingsY = 1183.2f;

// A size counts only when width and height both match in that order, and some sizes also need the
// right platform: 1125x2436 moves the panel on iOS but leaves the scene's values on Android.
TEST(Layout, ScreenSizesPickTheirRowsExactly) {
    struct Row {
        PlatformKind platform;
        int w, h;
        Vec3 panel;
        float settingsY;
        bool tablet;
    };
    constexpr auto A = PlatformKind::Android, I = PlatformKind::Ios, O = PlatformKind::Other;
    const Row rows[] = {
        {A, 1536, 2048, {0, 806.8f, 0}, 700, true},  // tablets on any platform
        {I, 1536, 2048, {0, 806.8f, 0}, 700, true},
        {O, 768, 1024, {0, 806.8f, 0}, 700, true},
        {A, 2048, 1536, kPhonePanel, kPhoneSettingsY, false},  // landscape: no match
        {I, 2048, 2732, {0, 807.3f, 0}, 700.47f, true},
        {A, 1668, 2388, {0, 877.6f, 0}, 770.79f, true},
        {I, 1125, 2436, {0, 1289.04f, 0}, kPhoneSettingsY, false},  // notched phones: iOS only
        {I, 828, 1792, {0, 1288.261f, 0}, kPhoneSettingsY, false},
        {I, 1284, 2778, {0, 1287.757f, 0}, kPhoneSettingsY, false},
        {A, 1125, 2436, kPhonePanel, kPhoneSettingsY, false},
        {I, 2436, 1125, kPhonePanel, kPhoneSettingsY, false},
        {A, 1080, 1920, kPhonePanel, kPhoneSettingsY, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.platform) << " " << r.w << "x" << r.h);
        // The layout is picked once at start-up, so each row needs a game of its own.
        TestGame t(device(r.platform, r.w, r.h));
        t.startPlaying();
        MainScript& g = t.g();
        EXPECT_EQ(g.HightPanel.localPosition(), r.panel);
        EXPECT_EQ(g.SettingsButton.localPosition().y, r.settingsY);
        EXPECT_EQ(g.HightPanel.localScale(), (r.tablet ? Vec3{0.8f, 0.8f, 0.8f} : Vec3{1, 1, 1}));
        EXPECT_EQ(g.CameraZoom_Float_House_1, r.tablet ? -47.0f : -55.0f);
        EXPECT_EQ(g.CameraZoom_Float_House_2, r.tablet ? -65.0f : -70.0f);
        // No house is stored here, so the camera has to stand at the first house's distance,
        // whichever layout was picked.
        EXPECT_EQ(g.Cam_SC.CameraZoom_Transform.localPosition().z, g.CameraZoom_Float_House_1);
        EXPECT_EQ(g.Visota_11, r.tablet ? 13.8f : 13.0f);
    }
}

TEST(Layout, TheTabletLayoutMovesAndScalesEveryRect) {
    TestGame t(device(PlatformKind::Ios, 1668, 2224));
    MainScript& g = t.g();
    std::vector<Vec3> column;
    // These positions are read before startPlaying, while the scene's own values are still in
    // place; the shifts below are relative to them.
    for (const RectRef& r : g.LeftButtonBox) column.push_back(r.localPosition());
    ASSERT_GE(column.size(), 4u);
    t.startPlaying();

    // x is replaced by a fixed value, y is moved by a per-button amount and z is kept. A first
    // button at y 100 would end at 135 and a second at y 0 would end at 15, so each neighbouring
    // gap changes by 20.
    const float shift[] = {35, 15, -5, -25};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.LeftButtonBox[i].localPosition(), (Vec3{-623.3f, column[i].y + shift[i], column[i].z})) << i;
        EXPECT_EQ(g.LeftButtonBox[i].localScale(), (Vec3{0.8f, 0.8f, 0.8f})) << i;
    }
    const std::pair<const RectRef*, Vec3> scales[] = {
        {&g.ShopButton, {0.9f, 0.9f, 0.9f}},       {&g.SettingsButton, {0.85f, 0.85f, 0.85f}},
        {&g.LuchiLvlPanelRect, {0.8f, 0.8f, 1}},   {&g.LvlPanelRect, {0.8f, 0.8f, 0.8f}},
        {&g.RuletkaPanelRect, {0.85f, 0.85f, 1}},  {&g.SettingsRect, {0.85f, 0.85f, 1}},
        {&g.AdsPredlRect, {0.9f, 0.9f, 1}},        {&g.ShopRect, {0.9f, 0.9f, 1}},
        {&g.RuletkaPrizeRect, {0.8f, 0.8f, 1}},    {&g.ObmenMenuRect, {0.8f, 0.8f, 1}},
        {&g.DoubleTimeMenuRect, {0.8f, 0.8f, 1}},  {&g.AlmazPrizeRect, {0.8f, 0.8f, 1}},
        {&g.MoneyPrizeRect, {0.8f, 0.8f, 1}},      {&g.AdsWindowRect, {0.8f, 0.8f, 1}},
        {&g.NehvatkaRect, {0.8f, 0.8f, 1}},        {&g.DoubleTimePrizeMenu, {0.8f, 0.8f, 1}},
        {&g.ShopCloseButtonRect, {1.3f, 1.3f, 1}}, {&g.OfllinePanelRect, {0.8f, 0.8f, 1}},
        {&g.EjednevnPanelRect, {0.9f, 0.9f, 1}},   {&g.House_2_BuyPanel, {0.75f, 0.75f, 0.75f}},
    };
    for (const auto& [rect, scale] : scales) EXPECT_EQ(rect->localScale(), scale) << rect->name();
    // This panel's scale is read from the scene by node id, unlike the RectRef entries in the
    // table above.
    EXPECT_EQ(t.scene().rectScale(g.AgreementPanel.id()), (Vec3{0.85f, 0.85f, 1}));
    const std::pair<const RectRef*, Vec3> places[] = {
        {&g.LuchiLvlPanelRect, {0, 353, 0}},
        {&g.RuletkaAdsButtonRect, {0, -519, 0}},
        {&g.RuletkaFreeSpinButtonRect, {0, -519, 0}},
        {&g.RuletkaPremButtonRect, {0, -830, 0}},
        {&g.TimerRect, {0, -120.6f, 0}},
        {&g.House_2_BuyPanel, {720, -342.8f, 0}},
    };
    for (const auto& [rect, place] : places) EXPECT_EQ(rect->localPosition(), place) << rect->name();
    // The steps are uneven (0.4 at first, 0.5 around the middle, 0.6 at the end), so every height
    // is listed instead of computed. The order must match the pointers in the next array, as the
    // two are paired by index.
    const float heights[] = {9.4f, 9.8f, 10.2f, 10.6f, 11, 11.4f, 11.9f, 12.4f, 12.8f, 13.2f, 13.8f};
    const float* steps[] = {&g.Visota_1, &g.Visota_2, &g.Visota_3, &g.Visota_4,  &g.Visota_5, &g.Visota_6,
                            &g.Visota_7, &g.Visota_8, &g.Visota_9, &g.Visota_10, &g.Visota_11};
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(*steps[i], heights[i]) << "Visota_" << i + 1;
}

// The stored house index 1 selects the second house, so the start must use
// CameraZoom_Float_House_2 of the tablet layout, -65, and not the -47 of the first house.
TEST(Layout, ATabletShowingTheSecondHouseStandsAtItsCloserDistance) {
    TestGame t(device(PlatformKind::Android, 1536, 2048));
    t.store.setInt("VibranDomInt", 1);
    t.startPlaying();
    EXPECT_EQ(t.g().Cam_SC.CameraZoom_Transform.localPosition().z, -65.0f);
}

// ---- the scene optimisation

struct Swapped {
    // Both fields hold a node's active state, so off being true means the group's own pieces are
    // still showing. A finished swap reads as off false and on true.
    bool off, on;  // the group's own pieces, its twin
};

// The twin is found by name: "House1/G0" is paired with "House1/G0Opt".
Swapped state(TestGame& t, const std::string& group) {
    return {t.scene().activeSelf(t.node(group)), t.scene().activeSelf(t.node(group + "Opt"))};
}

TEST(Optimize, StartUpSwapsOnlyTheCompletedGroupsOfTheHouseOnScreen) {
    // Small content: groups of 1, 2 and 12 pieces.
    TestGame t({}, test::contentDir("small"));
    // With groups of 1, 2 and 12 pieces, these values complete the first two and leave the third
    // one piece short.
    t.store.setInt("BuildIndex0", 1);
    t.store.setInt("BuildIndex1", 2);
    t.store.setInt("BuildIndex2", 11);
    t.startPlaying();
    MainScript& g = t.g();
    // The controller's flag means the pass over the house has been done, not that every group was
    // swapped: G2 is still incomplete here. The flag on each group records its own swap.
    EXPECT_TRUE(g.OptimizeBool);
    for (const char* grp : {"House1/G0", "House1/G1"}) {
        EXPECT_FALSE(state(t, grp).off) << grp;
        EXPECT_TRUE(state(t, grp).on) << grp;
    }
    EXPECT_TRUE(state(t, "House1/G2").off);
    EXPECT_FALSE(state(t, "House1/G2").on);
    EXPECT_FALSE(g.Build_1_Class_Box[2].OptimizeBool);

    // A second call finds nothing to do and touches no node.
    t.step(0);
    g.OptimizeVoid();
    EXPECT_TRUE(t.scene().drainChanges().empty());

    // Completing the group clears the flag but swaps nothing until a listed window closes.
    g.Money = 1e9f;
    // This buys the twelfth and last piece of group 2; the large balance keeps the price from
    // blocking it.
    t.invoke("House_1_Build_Standart", 2);
    EXPECT_FALSE(g.OptimizeBool);
    EXPECT_TRUE(state(t, "House1/G2").off);
    EXPECT_FALSE(state(t, "House1/G2").on);
    // Closing this window runs the pass again. It finds the controller's flag cleared, swaps G2
    // and sets both flags.
    t.invoke("RuletkaClose");
    EXPECT_FALSE(state(t, "House1/G2").off);
    EXPECT_TRUE(state(t, "House1/G2").on);
    EXPECT_TRUE(g.Build_1_Class_Box[2].OptimizeBool);
    EXPECT_TRUE(g.OptimizeBool);
}

TEST(Optimize, TheOtherHouseWaitsUntilItIsShown) {
    TestGame t;
    MainScript& g = t.g();
    t.store.setInt("VibranDomInt", 1);
    // Both houses' first groups are complete.
    t.store.setInt("BuildIndex0", g.Build_1_Class_Box[0].pieceCount());
    // The key is the second house's prefix "BuildIndex_2" followed by group number 0, not a group
    // 20.
    t.store.setInt("BuildIndex_20", g.Build_2_Class_Box[0].pieceCount());
    t.startPlaying();
    // Without these checks, House1/G0 could stay unswapped merely because it was incomplete, and
    // the test would pass for the wrong reason.
    ASSERT_TRUE(g.Build_1_Class_Box[0].complete());
    ASSERT_TRUE(g.Build_2_Class_Box[0].complete());
    EXPECT_FALSE(state(t, "House2/G0").off);
    EXPECT_TRUE(state(t, "House2/G0").on);
    EXPECT_TRUE(state(t, "House1/G0").off);
    EXPECT_FALSE(state(t, "House1/G0").on);

    // Switching houses clears the controller's flag; a house value out of range swaps nothing.
    g.OptimizeBool = false;
    // The flag must stay false for an unknown house. If it were set, the window closing below
    // would find nothing left to do and the first house would never be swapped.
    g.VibranDomInt = 2;
    g.OptimizeVoid();
    EXPECT_FALSE(g.OptimizeBool);
    g.VibranDomInt = 0;
    t.invoke("DoubleMoneyMenuClose");
    EXPECT_TRUE(g.OptimizeBool);
    EXPECT_FALSE(state(t, "House1/G0").off);
    EXPECT_TRUE(state(t, "House1/G0").on);
}

}  // namespace
}  // namespace th
