// Construction steps on the real game: price and income, camera heights, the entry effects,
// completion banners and feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "construction/spawn_sc.hpp"
#include "support/temp_dir.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::TempDir;
using test::TestGame;

const std::string kContent = test::contentDir("small");
// Groups of the small content's first house.
constexpr int kSingle = 0;  // 1 piece at 6.86, unlocks "Walls"
constexpr int kPair = 1;    // 2 pieces at 6.87 and 7.86, no unlock name
constexpr int kBig = 2;     // 12 pieces from 8.86 up, price 900, income 18 + 4.5 a piece

// Fixed ticks until the node is gone (at most 100).
int ticksUntilRemoved(TestGame& t, NodeId carrier) {
    int n = 0;
    // The carrier is checked before each tick, so one that is already gone gives 0. The limit
    // keeps an effect that does not end from hanging the run; the result is then 100, far outside
    // the tick counts the drop-in, grow-in and cornice tests accept.
    while (t.scene().alive(carrier) && n < 100) {
        t.g().fixedTick();
        ++n;
    }
    return n;
}

// Feeds piece heights straight into the two height methods through Visota_Y, without building
// anything. A matching height lifts the marker to a set level and saves it; a height that matches
// no rule, or a marker already at or above the level, must leave both marker and store alone.
TEST(ConstructionSteps, CameraHeightRules) {
    struct Row {
        int house;
        float pieceY, markerBefore, markerAfter;
    };
    // Neighbouring rows pin the edges of each rule. For house 1 a piece at 6.86 lifts the marker
    // from 9 to 9.3 while 6.87 does nothing, and 15.99 still gives 13 while 16 does not. House 2
    // matches differently: 6.8 and 6.9 both give 9.3, yet 8.9 misses where 8.86 hits.
    constexpr Row kRows[] = {
        {1, 6.86f, 9, 9.3f},      {1, 6.87f, 9, 9},      {1, 7.86f, 9, 9.6f},
        {1, 9.86f, 9, 10.5f},     {1, 14.86f, 9, 12.3f}, {1, 15.85f, 9, 9},
        {1, 15.86f, 9, 13},       {1, 15.99f, 9, 13},    {1, 16, 9, 9},
        {1, 16.8f, 9, 13},        {1, 16.99f, 9, 13},    {1, 17, 9, 9},
        {1, 6.86f, 10.5f, 10.5f},  // never lower
        {2, 6.8f, 9, 9.3f},       {2, 6.9f, 9, 9.3f},    {2, 7, 9, 9},
        {2, 7.9f, 9, 9.6f},       {2, 8.86f, 9, 9.9f},   {2, 8.9f, 9, 9},
        {2, 9.86f, 9, 10.5f},     {2, 10.9f, 9, 10.8f},  {2, 14.8f, 9, 12.3f},
        {2, 15.9f, 9, 13},        {2, 16.8f, 9, 13},     {2, 17, 9, 9},
        {2, 12.9f, 13, 13},
    };
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    for (const Row& r : kRows) {
        SCOPED_TRACE("house " + std::to_string(r.house) + ", piece at " + std::to_string(r.pieceY));
        const char* key = r.house == 1 ? "Visota_Y_New" : "Visota_Y_New2";
        float& saved = r.house == 1 ? g.Visota_Y_New : g.Visota_Y_New2;
        // The store outlives each row, so the key is removed and the field set to -1, a height no
        // row expects. Without this reset a value saved by an earlier row could pass for one saved
        // by this row, or hide a wrong save.
        t.store.remove(key);
        saved = -1;
        // The x and z of 4 and 5 are there to show that a rule changes y alone; the comparison
        // below covers the whole vector.
        g.Cam_SC.CameraVisota.setPosition({4, r.markerBefore, 5});
        g.Visota_Y = r.pieceY;
        r.house == 1 ? g.VisotaRegulirovka() : g.VisotaRegulirovka2();

        EXPECT_EQ(g.Cam_SC.CameraVisota.position(), (Vec3{4, r.markerAfter, 5}));
        const bool rose = r.markerAfter > r.markerBefore;
        // With the marker at 9 and a piece at 6.86, 9.3 must land in the field and the store. With
        // the marker already at 10.5 the same piece gives no rise, so the field keeps its -1 and
        // the key stays absent.
        EXPECT_EQ(saved, rose ? r.markerAfter : -1);
        EXPECT_EQ(t.store.has(key), rose);
        if (rose) {
            EXPECT_EQ(t.store.getFloat(key), r.markerAfter);
        }
    }
}

// Follows one paid step through everything it touches: money, income, stored values, the piece,
// the camera marker, sound, haptics, points and tutorial. Counters are read beforehand and
// compared as differences, because starting the game may already have moved them.
TEST(ConstructionSteps, AStepTakesThePriceRaisesTheIncomeAndGivesFeedback) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    Build_1_Class& grp = g.Build_1_Class_Box[kBig];
    const float shownBefore = g.MoneyVidZn;
    const float incomeBefore = g.FixedMoney;
    const uint32_t taps = g.TapSound.plays();
    const int buzzes = t.haptics.count;
    const int32_t points = g.LvlUpInt;
    // One build short of the tutorial's first step: the build must apply it.
    g.ObuchClick = 3;

    // Having just the price must be enough; the refusal at 899 is covered by the next test.
    g.Money = 900;  // exactly the price
    t.invoke("House_1_Build_Standart", kBig);
    EXPECT_EQ(g.Money, 0.0f);
    EXPECT_EQ(t.store.getFloat("Money"), 0.0f);
    EXPECT_EQ(g.MoneyVidZn, shownBefore - 900);
    EXPECT_EQ(g.FixedMoney, incomeBefore + 18);  // the first piece adds the start income
    EXPECT_EQ(t.store.getFloat("FixedMoney"), g.FixedMoney);
    EXPECT_EQ(grp.BuildIndex, 1);
    EXPECT_TRUE(grp.BuildObjectBox[0].activeSelf());
    // The step hands the height of the new piece to the camera rule through Visota_Y: a piece at
    // 8.86 lifts the marker to 9.9.
    EXPECT_EQ(g.Visota_Y, 8.86f);
    EXPECT_EQ(g.Cam_SC.CameraVisota.position().y, 9.9f);
    // After a step, Spawner refers to the carrier node of the effect just started, here placed
    // under Objects. Later tests rely on this to find the node whose removal marks the end of the
    // effect.
    EXPECT_EQ(t.scene().parent(g.Spawner.id()), g.Objects.id());
    EXPECT_EQ(g.TapSound.plays(), taps + 1);
    EXPECT_EQ(t.haptics.count, buzzes + 1);
    EXPECT_EQ(g.LvlUpInt, points + 1);
    EXPECT_EQ(g.ObuchClick, 4);
    EXPECT_EQ(t.store.getInt("ObuchClick"), 4);
    EXPECT_FALSE(t.active("ObuchPanel_1"));

    // Later pieces add the per-piece income; a finished tutorial is left alone.
    g.Money = static_cast<float>(grp.Cost);
    // Only the field is set to 50, not the store. The store must therefore still hold the 4 from
    // the first build at the end, which shows that the second step wrote no tutorial progress.
    g.ObuchClick = 50;
    t.invoke("House_1_Build_Standart", kBig);
    EXPECT_EQ(g.Money, 0.0f);
    EXPECT_EQ(g.FixedMoney, incomeBefore + 18 + 4.5f);
    EXPECT_EQ(g.ObuchClick, 50);
    EXPECT_EQ(t.store.getInt("ObuchClick"), 4);
}

// Covers both reasons for refusing a step, too little money and a group index out of range on
// either side. The index rows carry 1e9 coins so that money cannot be what stops them.
TEST(ConstructionSteps, StepsThatCannotBuildChangeNothing) {
    struct Row {
        const char* op;
        int index;
        float money;
    };
    constexpr Row kRows[] = {
        {"House_1_Build_Standart", kBig, 899},  // one coin short
        {"House_1_Build_Sizer", kBig, 899},
        {"House_1_Build_Standart", 3, 1e9f},  // past the groups
        {"House_1_Build_Standart", -1, 1e9f},
        {"House_2_Build_Standart", 3, 1e9f},  // past the small content's three second-house groups
        {"House_2_Build_Sizer", 3, 1e9f},
        {"House_2_Build_Karniz", -1, 1e9f},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string(r.op) + " " + std::to_string(r.index));
        // Each row gets its own game, so a step that wrongly built something cannot disturb the
        // rows after it.
        TestGame t({}, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.Money = r.money;
        const float income = g.FixedMoney;
        const uint32_t taps = g.TapSound.plays();
        t.invoke(r.op, r.index);
        EXPECT_EQ(g.Money, r.money);
        EXPECT_EQ(g.FixedMoney, income);
        EXPECT_EQ(g.TapSound.plays(), taps);
        EXPECT_TRUE(g.effects().empty());
        for (auto& grp : g.Build_1_Class_Box) EXPECT_EQ(grp.BuildIndex, 0);
        for (auto& grp : g.Build_2_Class_Box) EXPECT_EQ(grp.BuildIndex, 0);
    }
}

TEST(ConstructionSteps, CompletingAGroupPlaysItsSoundAndShowsWhatItUnlocks) {
    struct Row {
        const char* language;
        const char* banner;
    };
    constexpr Row kRows[] = {{"en", "Walls : Unlocked"}, {"ru", "Стены : Открыто"}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.language);
        SystemInfo sys;
        sys.language = r.language;
        TestGame t(sys, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.Money = 1e9f;
        // Set by hand so that the check below proves completion clears it, rather than finding it
        // false from the start.
        g.OptimizeBool = true;
        ASSERT_TRUE(g.UnlockTextEmptyOtPustoti.activeSelf());
        const uint32_t fanfares = g.OpenGroupSound.plays();

        t.invoke("House_1_Build_Standart", kSingle);
        EXPECT_EQ(g.OpenGroupSound.plays(), fanfares + 1);
        EXPECT_TRUE(g.Build_1_Class_Box[kSingle].Buy_Button->EndBool);
        EXPECT_FALSE(g.OptimizeBool);
        EXPECT_EQ(g.Nehvatka_Text.text(), r.banner);
        EXPECT_TRUE(g.NehvatkaAnimator.getBool("OpenBool"));
        EXPECT_FALSE(g.UnlockTextEmptyOtPustoti.activeSelf());
        // The two advances bracket the closing time of the banner: still open 1.45 s after the
        // step, closed at 1.55 s.
        t.advance(1.45);
        EXPECT_TRUE(g.NehvatkaAnimator.getBool("OpenBool"));
        t.advance(0.1);
        EXPECT_FALSE(g.NehvatkaAnimator.getBool("OpenBool"));

        // A group that unlocks nothing named: the sound, but no banner.
        g.Nehvatka_Text.setText("");
        // This group has two pieces, so it takes two steps to complete. The total of two fanfares
        // below means one per completed group, not one per piece.
        t.invoke("House_1_Build_Sizer", kPair);
        t.invoke("House_1_Build_Sizer", kPair);
        EXPECT_TRUE(g.Build_1_Class_Box[kPair].complete());
        EXPECT_EQ(g.OpenGroupSound.plays(), fanfares + 2);
        EXPECT_EQ(g.Nehvatka_Text.text(), "");
        EXPECT_FALSE(g.NehvatkaAnimator.getBool("OpenBool"));
    }
}

TEST(ConstructionSteps, TheLastGroupOfTheFirstHouseCompletesTheHouse) {
    struct Row {
        const char* language;
        const char* banner;
    };
    constexpr Row kRows[] = {{"en", "The house is completed!"}, {"ru", "Дом достроен!"}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.language);
        SystemInfo sys;
        sys.language = r.language;
        // The small content has too few groups for this, so the full game content is loaded; the
        // house is completed by group 22.
        TestGame t(sys, test::contentDir("game"));
        ASSERT_GE(t.g().Build_1_Class_Box.size(), 23u);
        // This reference is taken before the game starts and used after it, so it depends on
        // starting not to rebuild or reallocate the box.
        Build_1_Class& last = t.g().Build_1_Class_Box[22];
        // Progress has to be in the store before startPlaying, which picks it up. One less than
        // the piece count leaves a single step, so one invoke completes the group.
        t.store.setInt("BuildIndex22", last.pieceCount() - 1);
        t.startPlaying();
        t.g().Money = 1e12f;
        t.invoke("House_1_Build_Standart", 22);
        EXPECT_TRUE(last.complete());
        EXPECT_EQ(t.g().Nehvatka_Text.text(), r.banner);
        EXPECT_TRUE(t.g().NehvatkaAnimator.getBool("OpenBool"));
    }
}

TEST(ConstructionSteps, SoundOffPlaysNothing) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.Zvuk = 0;
    g.Money = 1e9f;
    const uint32_t taps = g.TapSound.plays(), fanfares = g.OpenGroupSound.plays(), landings = g.BuildSound.plays();
    t.invoke("House_1_Build_Standart", kSingle);
    // The landing sound comes at the end of the drop, so the effect must run out before the
    // landing count means anything.
    ticksUntilRemoved(t, g.Spawner.id());
    EXPECT_EQ(g.TapSound.plays(), taps);
    EXPECT_EQ(g.OpenGroupSound.plays(), fanfares);
    EXPECT_EQ(g.BuildSound.plays(), landings);
}

TEST(ConstructionSteps, DropInFallsThreeUnitsIntoPlace) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.Money = 1e9f;
    const TransformRef piece = g.Build_1_Class_Box[kBig].BuildObjectBox[0];
    // Read before the step, because the step lifts the piece at once and the resting place could
    // no longer be taken from it.
    const Vec3 rest = piece.position();
    const uint32_t landings = g.BuildSound.plays();

    t.invoke("House_1_Build_Standart", kBig);
    EXPECT_EQ(piece.position(), (Vec3{rest.x, rest.y + 3, rest.z}));
    const NodeId carrier = g.Spawner.id();
    const int ticks = ticksUntilRemoved(t, carrier);
    // Three units in 15 ticks is 0.2 units a tick, the same rate as in the cornice test; one tick
    // more is accepted.
    EXPECT_TRUE(ticks == 15 || ticks == 16) << ticks;
    // Compared exactly: the piece has to end on its resting place itself, not merely within one
    // tick's movement of it.
    EXPECT_EQ(piece.position(), rest);
    EXPECT_EQ(g.BuildSound.plays(), landings + 1);
    EXPECT_TRUE(g.effects().empty());
}

TEST(ConstructionSteps, GrowInEndsAtFullScale) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.Money = 1e9f;
    const TransformRef piece = g.Build_1_Class_Box[kPair].BuildObjectBox[0];
    const Vec3 full = piece.localScale();
    const uint32_t landings = g.BuildSound.plays();
    const int32_t tutorial = g.ObuchClick;

    t.invoke("House_1_Build_Sizer", kPair);
    EXPECT_EQ(g.ObuchClick, tutorial);  // only the first house's standard step counts for the tutorial
    // The piece starts at a quarter of its size as soon as the step is invoked, before any tick
    // has run.
    EXPECT_EQ(piece.localScale(), full * 0.25f);
    const int ticks = ticksUntilRemoved(t, g.Spawner.id());
    EXPECT_TRUE(ticks == 15 || ticks == 16) << ticks;
    // The expected end scale takes x for all three axes.
    EXPECT_EQ(piece.localScale(), (Vec3{full.x, full.x, full.x}));
    EXPECT_EQ(g.BuildSound.plays(), landings + 1);
    EXPECT_TRUE(g.effects().empty());
}

// The small content with a second house of one cornice group whose pieces are named "bv", "lv"
// and "rail", and a drop-in template that drops from 4 units; returns the folder it was written
// to, removed when the result goes.
TempDir corniceContent() {
    Content c;
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a TempDir.
    EXPECT_TRUE(readContent(kContent, c, error)) << error;
    nlohmann::json doc = c.doc;
    // The new folder receives nothing but scene.json, so an include entry would have no file
    // beside it to refer to.
    doc.erase("include");
    nlohmann::json pieces = nlohmann::json::array();
    for (const char* name : {"bv", "lv", "rail"})
        pieces.push_back({{"name", name}, {"active", false}, {"transform", {{"position", {1, 20, 2}}}}});
    // The parent sits at the origin, so the local position 1, 20, 2 of each piece is also its
    // world position, which the test compares.
    doc["nodes"].push_back({{"name", "Cornice"}, {"transform", {{"position", {0, 0, 0}}}}, {"children", pieces}});
    // Copying an existing group supplies the fields a group needs, price and income among them;
    // the lines below replace only what must differ.
    nlohmann::json group = doc["groups"]["Build_1_Class_Box"][kBig];
    group["GroupIndex"] = 0;
    group["BuildObjectBox"] = {"Cornice/bv", "Cornice/lv", "Cornice/rail"};
    group["Buy_Button"]["BuildMetod"] = 2;
    // The explicit array call makes a list holding one group. It replaces the second house's own
    // groups, so the cornice group sits at index 0, matching its GroupIndex.
    doc["groups"]["Build_2_Class_Box"] = nlohmann::json::array({group});
    doc["components"]["SpawnSC"] = {{"Yvisota", 4}};

    TempDir dir("th_cornice_content");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the game reads the file.
    std::ofstream(dir.file("scene.json")) << doc.dump();
    return dir;
}

TEST(ConstructionSteps, TheCorniceStepDropsNamedPiecesFromLower) {
    struct Row {
        const char* piece;
        float drop;
        int minTicks;
    };
    // Minimum ticks are the drop divided by 0.2 units a tick: 2 gives 10, 1 gives 5 and 4 gives
    // 20. The template's 4 differs from the usual 3, so the last row shows that its height really
    // is used.
    constexpr Row kRows[] = {{"bv", 2, 10}, {"lv", 1, 5}, {"rail", 4, 20}};  // the template's height
    // Kept in a named variable declared before the game, so the folder exists while the game loads
    // from it and is removed only after the game is gone.
    const TempDir content = corniceContent();
    TestGame t({}, content.path().string());
    ASSERT_TRUE(t.app);
    t.startPlaying();
    MainScript& g = t.g();
    g.Money = 1e9f;
    Build_2_Class& grp = g.Build_2_Class_Box[0];
    // Each invoke builds the next piece of the group, so the rows must stay in the order of
    // BuildObjectBox; the name check catches a mismatch.
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        SCOPED_TRACE(r.piece);
        const TransformRef piece = grp.BuildObjectBox[i];
        ASSERT_EQ(piece.name(), r.piece);
        t.invoke("House_2_Build_Karniz", 0);
        EXPECT_EQ(piece.position(), (Vec3{1, 20 + r.drop, 2}));
        const int ticks = ticksUntilRemoved(t, g.Spawner.id());
        EXPECT_TRUE(ticks == r.minTicks || ticks == r.minTicks + 1) << ticks;
        EXPECT_EQ(piece.position(), (Vec3{1, 20, 2}));
    }
    EXPECT_TRUE(grp.complete());
}

}  // namespace
}  // namespace th
