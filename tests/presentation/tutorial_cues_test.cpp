// The tutorial's cues on the small UI: at every stage of a new player's path the words on
// screen, the count of a several-action step and the one control that may call for attention
// agree with what the player must do next.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");
// A piece of the first incomplete group: the path needs more pieces than any one group has.
void build(TestGame& t, int times = 1) {
    for (int i = 0; i < times; ++i) {
        t.g().Money = 1e9f;
        const auto& groups = t.g().Build_1_Class_Box;
        const auto open = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return !g.complete(); });
        ASSERT_NE(open, groups.end());
        t.invoke("House_1_Build_Standart", static_cast<int>(open - groups.begin()));
    }
}
void taps(TestGame& t, const char* node, int times) {
    for (int i = 0; i < times; ++i) {
        t.g().Money = 1e9f;
        test::tap(t, node);
    }
}

// The tutorial's words and the count labels the game writes into them.
const char* const kTexts[] = {"ObuchPanel_1",
                              "ObuchPanel_2",
                              "ObuchPanel_3",
                              "ObuchPanel_4",
                              "ObuchPanel_5",
                              "ObuchPanelTap",
                              "UnlockTextEmptyOtPustoti"};
const std::vector<std::pair<const char*, const char*>> kCounts = {{"ObuchPanel_1", "ObuchPanel1Count"},
                                                                  {"ObuchPanel_2", "ObuchPanel2Count"},
                                                                  {"ObuchPanel_5", "ObuchPanel5Count"},
                                                                  {"ObuchPanelTap", "ObuchPanelTapCount"}};
// Everything on the main screen that moves to call for attention.
const char* const kCalling[] = {"Build1Button_Animator", "TapButton_Animator",    "LuchiTapButton",
                                "ObmenButton_Animator",  "Lucji_Button_Obmen",    "DoubleMoneButton_Animator",
                                "Lucji3_Button_x2",      "Lucji2_Button_Ruletka", "Lucji4_Button_AlmazPrem",
                                "BoostButton_Animator",  "BoostStrelka",          "offer"};

struct Stage {
    const char* what;
    std::function<void(TestGame&)> act;
    const char* text;   // the one text shown, or nullptr
    const char* count;  // what its count reads, or nullptr
    std::set<std::string> calling;
};

TEST(TutorialCues, EachStageShowsOneTextItsCountAndOnlyTheControlItPointsAt) {
    const std::vector<Stage> stages = {
        {"first start", [](TestGame&) {}, "ObuchPanel_1", "0 / 4", {"Build1Button_Animator"}},
        {"a first build", [](TestGame& t) { build(t); }, "ObuchPanel_1", "1 / 4", {"Build1Button_Animator"}},
        {"the fourth build", [](TestGame& t) { build(t, 3); }, nullptr, nullptr, {}},
        {"the tap revealed",
         [](TestGame& t) { build(t); },
         "ObuchPanelTap",
         "0 / 4",
         {"TapButton_Animator", "LuchiTapButton"}},
        {"two taps",
         [](TestGame& t) { taps(t, "TapButton", 2); },
         "ObuchPanelTap",
         "2 / 4",
         {"TapButton_Animator", "LuchiTapButton"}},
        {"the taps counted", [](TestGame& t) { taps(t, "TapButton", 2); }, nullptr, nullptr, {}},
        {"the exchange revealed",
         [](TestGame& t) { build(t, 5); },
         nullptr,
         nullptr,
         {"ObmenButton_Animator", "Lucji_Button_Obmen"}},
        {"the free exchange taken",
         [](TestGame& t) {
             t.invoke("ObmenMenuOpen");
             t.invoke("FreeObmenVoid");
             t.invoke("MoneyPrizeMenuClose");
         },
         "ObuchPanel_2",
         "14 / 37",
         {"Build1Button_Animator"}},
        {"the floor unlocked",
         [](TestGame& t) {
             t.g().ObuchClick = 36;
             build(t);
         },
         nullptr,
         nullptr,
         {"DoubleMoneButton_Animator", "Lucji3_Button_x2"}},
        // The free double income still waits, but the words ask for the boost list.
        {"the boost prompt",
         [](TestGame& t) {
             t.g().ObuchClick = 44;
             build(t);
             t.advance(91);  // the first offer comes up meanwhile
         },
         "ObuchPanel_3",
         nullptr,
         {"BoostButton_Animator"}},
        {"the boost list opened",
         [](TestGame& t) { taps(t, "BoostMenuButon", 1); },
         "ObuchPanel_5",
         "0 / 3",
         {"BoostStrelka"}},
        {"one upgrade", [](TestGame& t) { taps(t, "TapBoostButton", 1); }, "ObuchPanel_5", "1 / 3", {"BoostStrelka"}},
        {"three upgrades",
         [](TestGame& t) { taps(t, "TapBoostButton", 2); },
         "ObuchPanelTap",
         "0 / 3",
         {"TapButton_Animator", "LuchiTapButton"}},
        {"three taps", [](TestGame& t) { taps(t, "TapButton", 3); }, "ObuchPanel_4", nullptr, {}},
        {"back to building",
         [](TestGame& t) { taps(t, "House1Button", 1); },
         nullptr,
         nullptr,
         {"DoubleMoneButton_Animator", "Lucji3_Button_x2"}},
        {"the first level-up",
         [](TestGame& t) {
             t.g().LvlUpInt = t.g().IntToLvlUp - 1;
             build(t);
             t.invoke("LvLUpMenuClose");
         },
         // The level-up ends the tutorial with its last pointer up: that pointer is the one call,
         // and the offer's bubble may show again.
         nullptr,
         nullptr,
         {"DoubleMoneButton_Animator", "Lucji3_Button_x2", "offer"}},
        // With the last pointer gone: still one control calls at a time, the free double income
        // while it waits, then a free spin, then the tap button.
        {"the free double income opened",
         [](TestGame& t) { t.invoke("DoubleMoneyMenuOpen"); },
         nullptr,
         nullptr,
         {"Lucji3_Button_x2", "offer"}},
        {"the free double income taken",
         [](TestGame& t) {
             t.g().FreeDM = 0;
             t.g().FreeSpin = 2;
         },
         nullptr,
         nullptr,
         {"Lucji2_Button_Ruletka", "offer"}},
        {"nothing free", [](TestGame& t) { t.g().FreeSpin = 0; }, nullptr, nullptr, {"LuchiTapButton", "offer"}},
    };

    TestGame t({}, kContent);
    t.startPlaying();
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        s.act(t);
        t.advance(0.05);
        for (const char* text : kTexts) EXPECT_EQ(t.active(text), s.text && std::string(s.text) == text) << text;
        for (const auto& [panel, count] : kCounts) {
            if (s.text && std::string(s.text) == panel) {
                EXPECT_EQ(t.text(count), s.count);
            }
        }
        for (const char* node : kCalling) {
            // The two-minute offer's bubble shows while its animator's "Active" is set.
            const bool shown = std::string(node) == "offer"
                                   ? t.active("AdsPredlAnimator") && t.g().AdsPredlAnimator.getBool("Active")
                                   : t.active(node);
            EXPECT_EQ(shown, s.calling.count(node) == 1) << node << " at counter " << t.g().ObuchClick;
        }
    }
}

TEST(TutorialCues, TheGiftIsSaidWhenItIsPaid) {
    struct Row {
        const char* language;
        const char* banner;  // the line the panel shows
    };
    for (const Row& r : {Row{"en", "Gift: +10.0K coins"}, Row{"ru", "Подарок: +10.0K монет"}}) {
        SCOPED_TRACE(r.language);
        SystemInfo sys;
        sys.language = r.language;
        TestGame t(sys, kContent);
        t.startPlaying();
        t.g().ObuchClick = 44;
        build(t);
        t.g().Money = 0;
        test::tap(t, "BoostMenuButon");
        // In the prompt's panel, not in a notice over it.
        EXPECT_EQ(t.text("ObuchPanel5Gift"), r.banner);
        EXPECT_TRUE(t.active("ObuchPanel5Gift"));
        EXPECT_NE(t.g().Nehvatka_Text.text(), r.banner);
        EXPECT_TRUE(t.g().CoinTakeAnimator.getBool("Active"));
    }
}

}  // namespace
}  // namespace th
