// The finished-house moment on the small first house (three groups): it comes with the last
// piece of the house, whichever group that piece belongs to, says so in the player's language,
// plays its sound and goes after a few seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");

TEST(HouseDone, TheLastPieceOfTheHouseCelebratesInAnyOrder) {
    struct Row {
        std::vector<int32_t> order;  // the groups, each built to its end in this order
        const char* language;
        const char* text;
    };
    const Row rows[] = {
        {{0, 1, 2}, "en", "Your first house is built!"},
        // The last group of the list is not the last to finish here.
        {{2, 0, 1}, "en", "Your first house is built!"},
        {{1, 2, 0}, "ru", "Первый дом построен!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.language << " " << r.order[0] << r.order[1] << r.order[2]);
        SystemInfo sys;
        sys.language = r.language;
        TestGame t(sys, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.ObuchClick = 50;  // the tutorial's level-up and steps stay out of the way
        g.IntToLvlUp = 1000;
        for (size_t k = 0; k < r.order.size(); ++k) {
            auto& grp = g.Build_1_Class_Box[static_cast<size_t>(r.order[k])];
            while (!grp.complete()) {
                // Nothing is celebrated before the house's very last piece.
                EXPECT_FALSE(t.active("HouseDonePanel"));
                EXPECT_EQ(g.HouseDoneSound.plays(), 0u);
                g.Money = 1e9f;
                t.invoke("House_1_Build_Standart", r.order[k]);
            }
        }
        EXPECT_TRUE(t.active("HouseDonePanel"));
        EXPECT_EQ(t.text("HouseDoneText"), r.text);
        EXPECT_EQ(g.HouseDoneSound.plays(), 1u);
        // One banner at a time: the completion banner of the same build speaks first.
        ASSERT_TRUE(g.NehvatkaAnimator.getBool("OpenBool"));
        EXPECT_FALSE(t.active("HouseDoneText"));
        t.advance(1.55);
        EXPECT_FALSE(g.NehvatkaAnimator.getBool("OpenBool"));
        EXPECT_TRUE(t.active("HouseDoneText"));
        EXPECT_TRUE(t.active("HouseDoneNext"));
        t.advance(3.85);
        EXPECT_TRUE(t.active("HouseDonePanel"));
        t.advance(0.2);
        EXPECT_FALSE(t.active("HouseDonePanel"));
    }
}

// What the moment says comes next, and the tab it points at until the player opens it.
TEST(HouseDone, TheFirstHousePointsAtTheSecond) {
    struct Row {
        const char* language;
        int32_t owned;  // BdfAdR: the second house bought
        const char* next;
        bool pointer;
    };
    const Row rows[] = {
        {"en", 0, "Next: House 2. Its tab below shows the price", true},
        {"ru", 0, "Дальше: Дом 2. Его вкладка внизу показывает цену", true},
        {"en", 1, "Next: finish House 2", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.language << " " << r.owned);
        SystemInfo sys;
        sys.language = r.language;
        TestGame t(sys, kContent);
        t.finishTutorial();
        t.startPlaying();
        MainScript& g = t.g();
        g.IntToLvlUp = 1000;
        g.BdfAdR = r.owned;
        for (int32_t i = 0; i < 3; ++i)
            while (!g.Build_1_Class_Box[static_cast<size_t>(i)].complete()) {
                g.Money = 1e9f;
                t.invoke("House_1_Build_Standart", i);
            }
        EXPECT_EQ(t.text("HouseDoneNext"), r.next);
        EXPECT_EQ(t.active("House2GoalHint"), r.pointer);
        t.advance(0.1);
        // The pointer is the one control calling now.
        if (r.pointer) {
            for (const char* rays :
                 {"LuchiTapButton", "Lucji_Button_Obmen", "Lucji2_Button_Ruletka", "Lucji3_Button_x2"})
                EXPECT_FALSE(t.active(rays)) << rays;
        }
        t.advance(6);
        EXPECT_EQ(t.active("House2GoalHint"), r.pointer) << "it stays until the tab is opened";
        t.invoke("Build_2_Void");
        EXPECT_FALSE(t.active("House2GoalHint"));
        EXPECT_FALSE(t.active("BoostGoalHint"));
    }
}

TEST(HouseDone, SoundOffCelebratesQuietly) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.Zvuk = 0;
    g.IntToLvlUp = 1000;
    for (int32_t i = 0; i < 3; ++i)
        while (!g.Build_1_Class_Box[static_cast<size_t>(i)].complete()) {
            g.Money = 1e9f;
            t.invoke("House_1_Build_Standart", i);
        }
    EXPECT_TRUE(t.active("HouseDonePanel"));
    EXPECT_EQ(g.HouseDoneSound.plays(), 0u);
}

}  // namespace
}  // namespace th

namespace th {
namespace {

// With both houses standing, the last moment says so and leads to the boosts, once.
TEST(HouseDone, BothHousesLeadToTheBoosts) {
    struct Row {
        const char* language;
        const char* text;
        const char* next;
    };
    const Row rows[] = {
        {"en", "Both houses are built!", "What is left: boosts. Raise each group's income in the Boosts tab"},
        {"ru", "Оба дома построены!", "Осталось улучшать: поднимайте доход групп во вкладке «Улучшения»"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        SystemInfo sys;
        sys.language = r.language;
        TestGame t(sys, test::contentDir("game"));
        MainScript& g = t.g();
        // The second house owned and standing; the first one piece short of its end.
        t.store.setInt("BdfAdR", 1);
        for (size_t i = 0; i < g.Build_2_Class_Box.size(); ++i)
            t.store.setInt("BuildIndex_2" + std::to_string(i), g.Build_2_Class_Box[i].pieceCount());
        const size_t last = g.Build_1_Class_Box.size() - 1;
        for (size_t i = 0; i < g.Build_1_Class_Box.size(); ++i)
            t.store.setInt("BuildIndex" + std::to_string(i), g.Build_1_Class_Box[i].pieceCount() - (i == last ? 1 : 0));
        t.finishTutorial();
        t.startPlaying();
        g.IntToLvlUp = 1000000;
        g.Money = 1e12f;
        t.invoke("House_1_Build_Standart", static_cast<int32_t>(last));
        EXPECT_EQ(t.text("HouseDoneText"), r.text);
        EXPECT_EQ(t.text("HouseDoneNext"), r.next);
        EXPECT_TRUE(t.active("BoostGoalHint"));
        EXPECT_FALSE(t.active("House2GoalHint"));
        t.invoke("BoostMenu_1_Void");
        EXPECT_FALSE(t.active("BoostGoalHint"));
    }
}

}  // namespace
}  // namespace th
