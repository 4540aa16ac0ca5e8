// Hold-to-build buttons on the real game, pressed by pointer events and timed in game time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "construction/spawn_sc.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");
constexpr size_t kBig = 2;     // 12 pieces, drop-in
constexpr size_t kSingle = 0;  // 1 piece
constexpr size_t kPair = 1;    // 2 pieces, grow-in

// A started game with coins to spare and the tutorial finished, so every step builds.
struct Rich {
    TestGame t{{}, kContent};
    Rich() {
        t.startPlaying();
        t.g().Money = 1e9f;
        t.g().ObuchClick = 50;
        t.g().CostProverkaVoid();
    }
    Build_1_Class& group(size_t i) { return t.g().Build_1_Class_Box[i]; }
    H1_ButtonBuildSC& button(size_t i) { return *group(i).Buy_Button; }
    NodeId node(size_t i) { return button(i).node.id(); }
    double now() { return t.app->timeline().now(); }
    void runTo(double at) {
        if (at > now()) t.frame(at - now());
    }
    const std::string& look(size_t i) { return button(i).MainImage.sprite(); }
    bool holding(size_t i) { return TH_RUNNING_OF(button(i).routines(), H1_ButtonBuildSC, HoldingButton); }
};

TEST(HoldButton, AShortPressBuildsExactlyOnePiece) {
    Rich r;
    r.t.press(r.node(kBig));
    EXPECT_EQ(r.group(kBig).BuildIndex, 1);
    EXPECT_EQ(r.look(kBig), "build_off");  // pressed look
    EXPECT_EQ(r.button(kBig).Count, 1);
    r.t.advance(0.25);
    r.t.release(r.node(kBig));
    EXPECT_EQ(r.look(kBig), "build_on");
    EXPECT_EQ(r.button(kBig).Count, 0);
    EXPECT_FALSE(r.holding(kBig));
    r.t.advance(2);
    EXPECT_EQ(r.group(kBig).BuildIndex, 1);
}

TEST(HoldButton, AHoldSpeedsUpFrom030To013Seconds) {
    Rich r;
    // Room for more builds than the speed-up takes.
    Build_1_Class& grp = r.group(kBig);
    Scene& s = r.t.scene();
    for (int i = 0; i < 12; ++i) {
        NodeId extra = s.create("extra", s.parent(grp.BuildObjectBox[0].id()));
        s.addTransform(extra);
        s.setActive(extra, false);
        grp.BuildObjectBox.emplace_back(s, extra);
    }

    // Nominal build times from the press: gaps 0.30, 0.29, ... 0.14, then 0.13 for good.
    std::vector<double> at{0};
    for (int gap = 30; gap >= 14; --gap) at.push_back(at.back() + gap / 100.0);
    for (int i = 0; i < 4; ++i) at.push_back(at.back() + 0.13);
    ASSERT_NEAR(at[17], 3.74, 1e-9);  // the eighteenth build

    const double t0 = r.now();
    r.t.press(r.node(kBig));
    constexpr double kSlack = 0.004;
    for (size_t k = 1; k < at.size(); ++k) {
        SCOPED_TRACE("build " + std::to_string(k + 1));
        r.runTo(t0 + at[k] - kSlack);
        EXPECT_EQ(grp.BuildIndex, static_cast<int32_t>(k));
        r.runTo(t0 + at[k] + kSlack);
        EXPECT_EQ(grp.BuildIndex, static_cast<int32_t>(k + 1));
    }
    r.t.release(r.node(kBig));
}

TEST(HoldButton, AnUnaffordablePressBuildsNothingUntilPressedAgain) {
    Rich r;
    r.t.g().Money = 0;
    r.t.g().CostProverkaVoid();
    ASSERT_EQ(r.look(kBig), "build_off");

    r.t.press(r.node(kBig));
    EXPECT_EQ(r.button(kBig).Count, 1);
    EXPECT_FALSE(r.holding(kBig));
    EXPECT_EQ(r.group(kBig).BuildIndex, 0);

    // The coins arrive while the finger is down: no build, and the look waits for the release.
    r.t.g().Money = 1e9f;
    r.t.g().CostProverkaVoid();
    EXPECT_TRUE(r.button(kBig).EnabledBool);
    r.t.advance(1);
    EXPECT_EQ(r.group(kBig).BuildIndex, 0);
    EXPECT_EQ(r.look(kBig), "build_off");

    r.t.release(r.node(kBig));
    EXPECT_EQ(r.button(kBig).Count, 0);
    EXPECT_EQ(r.look(kBig), "build_on");
    r.t.press(r.node(kBig));
    EXPECT_EQ(r.group(kBig).BuildIndex, 1);
}

TEST(HoldButton, CompletingTheGroupEndsTheHold) {
    Rich r;
    // The first build of the press completes the group: the press is undone at once.
    r.t.press(r.node(kSingle));
    EXPECT_TRUE(r.group(kSingle).complete());
    EXPECT_TRUE(r.button(kSingle).EndBool);
    EXPECT_EQ(r.button(kSingle).Count, 0);
    EXPECT_FALSE(r.holding(kSingle));
    EXPECT_EQ(r.look(kSingle), "build_on");
    EXPECT_FALSE(r.group(kSingle).ButtonPanel.activeSelf());

    // A later build completes it: the hold stops while the finger is still down.
    r.t.press(r.node(kPair));
    r.t.advance(0.35);
    EXPECT_TRUE(r.group(kPair).complete());
    EXPECT_FALSE(r.holding(kPair));
    EXPECT_EQ(r.button(kPair).Count, 1);
    EXPECT_FALSE(r.group(kPair).ButtonPanel.activeSelf());
}

TEST(HoldButton, AWindowOpeningStopsTheHoldButKeepsThePress) {
    Rich r;
    r.t.press(r.node(kBig));
    r.t.advance(0.35);
    ASSERT_EQ(r.group(kBig).BuildIndex, 2);

    r.t.invoke("StopAllBuild");
    r.t.advance(2);
    EXPECT_EQ(r.group(kBig).BuildIndex, 2);
    EXPECT_EQ(r.button(kBig).Count, 1);
    EXPECT_EQ(r.look(kBig), "build_off");

    r.t.release(r.node(kBig));
    EXPECT_EQ(r.button(kBig).Count, 0);
    EXPECT_EQ(r.look(kBig), "build_on");
}

TEST(HoldButton, TwoFingersRunTwoHoldsAndEitherReleaseEndsBoth) {
    Rich r;
    r.t.press(r.node(kBig));
    r.t.press(r.node(kBig));
    EXPECT_EQ(r.button(kBig).Count, 2);
    EXPECT_EQ(r.button(kBig).routines().count("HoldingButton"), 2u);
    EXPECT_EQ(r.group(kBig).BuildIndex, 2);
    r.t.advance(0.31);
    EXPECT_EQ(r.group(kBig).BuildIndex, 4);

    r.t.release(r.node(kBig));
    EXPECT_EQ(r.button(kBig).Count, 1);
    EXPECT_FALSE(r.holding(kBig));
    EXPECT_EQ(r.look(kBig), "build_on");
    r.t.advance(1);
    EXPECT_EQ(r.group(kBig).BuildIndex, 4);
}

TEST(HoldButton, BuildMetodChoosesTheStep) {
    struct Row {
        int32_t metod;
        bool builds;
        bool growIn;
    };
    constexpr Row kRows[] = {{0, true, false}, {1, true, true}, {2, false, false}, {-1, false, false}};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.metod);
        Rich r;
        r.button(kBig).BuildMetod = row.metod;
        r.t.press(r.node(kBig));
        r.t.advance(0.5);              // builds at 0 and 0.3 s; the second's effect still runs
        EXPECT_TRUE(r.holding(kBig));  // the hold repeats whether or not anything is built
        EXPECT_EQ(r.group(kBig).BuildIndex > 0, row.builds);
        auto& fx = r.t.g().effects();
        if (row.builds) {
            ASSERT_FALSE(fx.empty());
            EXPECT_EQ(dynamic_cast<SpawnSizeSC*>(fx.back().get()) != nullptr, row.growIn);
        } else {
            EXPECT_TRUE(fx.empty());
        }
        r.t.release(r.node(kBig));
    }
}

}  // namespace
}  // namespace th
