// The saved keys' table: which stored values the game reads back, and that everything a played
// game writes is listed there, of its type and inside its range.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/saved.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();

TEST(SavedKeys, FamiliesAreFoundByTheirBaseAndDigitsOnly) {
    struct Case {
        const char* key;
        const char* entry;  // nullptr: not a saved key
    };
    const Case cases[] = {
        {"Cost5", "Cost"},
        {"Cost_25", "Cost_2"},
        {"CostTapBoost", "CostTapBoost"},
        {"BuildIndex_20", "BuildIndex_2"},
        {"BuildIndex25", "BuildIndex"},
        {"DayRewardGet_3", "DayRewardGet_"},
        {"FixedCost0", "FixedCost"},
        {"FixedMoney", "FixedMoney"},
        {"Cost", nullptr},
        {"Cost5x", nullptr},
        {"Money2", nullptr},
        {"Unknown", nullptr},
    };
    for (const Case& c : cases) {
        const saved::SavedKey* k = saved::find(c.key);
        if (!c.entry) {
            EXPECT_EQ(k, nullptr) << c.key;
        } else {
            ASSERT_NE(k, nullptr) << c.key;
            EXPECT_EQ(k->key, c.entry) << c.key;
        }
    }
}

// Values no play can write are read as absent; the ends of every range are kept.
TEST(SavedKeys, AValueOutsideItsRangeReadsAsAbsent) {
    struct Case {
        const char* key;
        double stored;
        bool isFloat;
        std::function<double(MainScript&)> read;
        double expected;
    };
    auto money = [](MainScript& g) { return g.Money; };
    auto gems = [](MainScript& g) { return g.PremMoney; };
    auto lvl = [](MainScript& g) { return g.Lvl; };
    const Case cases[] = {
        {"Money", -3.4e38, true, money, 600},
        {"Money", -1, true, money, 600},
        {"Money", kFloatMax, true, money, kFloatMax},
        {"Money", 0, true, money, 0},
        {"TapCost", -1e30, true, [](MainScript& g) { return g.TapCost; }, 100},
        {"TapCost", 0, true, [](MainScript& g) { return g.TapCost; }, 100},  // taps would pay nothing
        {"TapCost", 99.5, true, [](MainScript& g) { return g.TapCost; }, 100},
        {"TapCost", 110, true, [](MainScript& g) { return g.TapCost; }, 110},
        {"CostTapBoost", 0, false, [](MainScript& g) { return g.CostTapBoost; }, 2000},
        {"MoneyObmenKoef_3", 1, false, [](MainScript& g) { return g.MoneyObmenKoef_3; }, 10100000},
        {"OfflineBoostDohodCost", 0, false, [](MainScript& g) { return g.offline.OfflineBoostDohodCost; }, 2000},
        {"IntToLvlUp", 47, false, [](MainScript& g) { return g.IntToLvlUp; }, 47},
        {"FixedMoney", -5, true, [](MainScript& g) { return g.FixedMoney; }, 1},
        {"PremMoney", -1, false, gems, 0},
        {"PremMoney", kIntMax, false, gems, kIntMax},
        {"Lvl", -3, false, lvl, 1},
        {"Lvl", 0, false, lvl, 1},
        {"Lvl", kIntMax, false, lvl, kIntMax},
        {"FreeSpin", -2, false, [](MainScript& g) { return g.FreeSpin; }, 3},
        {"DoubleTime", -10, false, [](MainScript& g) { return g.DoubleTime; }, 0},
        {"OfflineTimeSeconds", -1, false, [](MainScript& g) { return g.offline.OfflineTimeSeconds; }, 600},
        {"OfflineDohodLimit", -0.5, true, [](MainScript& g) { return g.offline.OfflineDohodLimit; }, 10},
        {"IntToLvlUp", 0, false, [](MainScript& g) { return g.IntToLvlUp; }, 50},
        {"PremAdsInt", 6, false, [](MainScript& g) { return g.PremAdsInt; }, 0},
        {"Cost0", -5, false, [](MainScript& g) { return g.Build_1_Class_Box[0].Cost; }, 100},
        {"BoostInt0", 11, false, [](MainScript& g) { return g.Build_1_Class_Box[0].BoostInt; }, 0},
        {"FreeObmen", 7, false, [](MainScript& g) { return g.FreeObmen; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        TestGame t({}, test::contentDir("small"));
        if (c.isFloat) t.store.setFloat(c.key, static_cast<float>(c.stored));
        else t.store.setInt(c.key, static_cast<int32_t>(c.stored));
        t.startPastTutorial();
        EXPECT_EQ(c.read(t.g()), c.expected);
    }
    // What the player sees of such a save: the defaults, not a negative balance nor "-1" gems.
    TestGame t({}, test::contentDir("small"));
    t.store.setFloat("Money", -3.4e38f);
    t.store.setInt("PremMoney", -1);
    t.startPastTutorial();
    EXPECT_EQ(t.text("PremMoneyText"), "0");
    t.invoke("House_1_Build_Standart", 0);
    EXPECT_EQ(t.g().Build_1_Class_Box[0].BuildIndex, 1) << "the 600 coins buy the first piece";
}

// A value of another type than the game writes under its key is no value of the game's: absent,
// as one out of range is (an int read as a float would be 0: taps paying nothing).
TEST(SavedKeys, AValueOfAnotherTypeReadsAsAbsent) {
    std::string why;
    auto values = parseSnapshot(R"({"TapCost":{"int":5},"Money":{"int":12345},"PremMoney":{"float":7},)"
                                R"("Lvl":{"string":"9"},"FixedMoney":{"string":"x"},"date":{"int":1}})",
                                why);
    ASSERT_TRUE(values) << why;
    TestGame t({}, test::contentDir("small"));
    for (const auto& [key, value] : *values)
        std::visit(
            [&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>) t.store.setInt(key, v);
                else if constexpr (std::is_same_v<T, float>) t.store.setFloat(key, v);
                else t.store.setString(key, v);
            },
            value);
    t.startPastTutorial();
    MainScript& g = t.g();
    EXPECT_EQ(g.TapCost, 100);
    EXPECT_EQ(g.Money, 600);
    EXPECT_EQ(g.PremMoney, 0);
    EXPECT_EQ(g.Lvl, 1);
    EXPECT_EQ(g.FixedMoney, 1);
    // A "date" that is no text is no date: today's is written, as on a first start.
    EXPECT_EQ(t.store.getString("date"), "12/23/2026");
    g.TapVoid();
    EXPECT_EQ(g.Money, 700) << "a tap pays its 100 coins";
}

// A long, busy game from balances near their tops: every key it writes is in the table, with
// the table's type, and inside its range.
TEST(SavedKeys, EverythingAPlayedGameWritesIsListedAndInRange) {
    TestGame t(test::phone(), test::contentDir("game"));
    t.store.setFloat("Money", 3.0e38f);
    t.store.setInt("PremMoney", kIntMax - 100);
    t.store.setInt("Lvl", kIntMax - 1);
    t.store.setString("date", "12/22/2026");
    t.store.setInt("DayReward", 3);
    t.startPastTutorial();
    auto op = [&](const char* name, std::optional<int> arg = std::nullopt) {
        std::string error;
        t.app->invoke(name, arg, error);
    };
    auto ad = [&](const char* tag) {
        t.g().AdsString = tag;
        t.g().ADS_SC.RewardAdsShow();
        if (t.ads.onScreen()) t.ads.finish();
    };
    op("DailyRewardVoid", 4);
    op("DoubleMoneyPrizeMenuClose");
    for (size_t i = 0; i < t.g().Build_1_Class_Box.size(); ++i) {
        NodeId button = t.node("Buy_Button_1_" + std::to_string(i));
        t.press(button);
        t.advance(8);
        t.release(button);
        if (t.g().LvlUpMenuAnimator.getBool("Active")) op("LvLUpMenuClose");
    }
    op("BoostVoid_Build_0", 0);
    op("TapBoostVoid");
    op("OfflineDohodBoostVoid");
    op("OfflineTimeBoostVoid");
    op("ZvukPerekl");
    op("VibrPerekl");
    op("RuletkaOpen");
    op("FreeSpinVoid");
    t.advance(5);
    op("RWM_PremMoneyTakeVoid");
    op("RWM_MoneyTakeVoid");
    op("RWM_DoubleMoneyTakeVoid");
    op("ObmenMenuOpen");
    op("FreeObmenVoid");
    op("MoneyPrizeMenuClose");
    op("DoubleMoneyMenuOpen");
    op("DoubleMoneyFree");
    op("DoubleMoneyPrizeMenuClose");
    for (const char* tag :
         {"PremAdsDay", "OfflineDohodLimitAds", "OfflineTimeSecondsAds", "TapBoostAds", "Ads_AutoTapPredl"})
        ad(tag);
    op("Buy_2_House_ForMoney");
    op("House_2_Build_Standart", 0);
    t.advance(150);  // income, double income and the tapper count on
    t.app->quit();

    ASSERT_GT(t.store.values().size(), 100u);
    for (const auto& [key, value] : t.store.values()) {
        SCOPED_TRACE(key);
        const saved::SavedKey* k = saved::find(key);
        ASSERT_NE(k, nullptr) << "a key missing from the table";
        const saved::KeyType type = std::holds_alternative<int32_t>(value) ? saved::KeyType::Int
                                    : std::holds_alternative<float>(value) ? saved::KeyType::Float
                                                                           : saved::KeyType::String;
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(k->type));
        if (const auto* i = std::get_if<int32_t>(&value)) {
            EXPECT_TRUE(saved::inRange(key, *i)) << *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            EXPECT_TRUE(saved::inRange(key, *f)) << *f;
        }
    }
    EXPECT_EQ(t.g().Lvl, kIntMax);
    EXPECT_GT(t.g().Money, 1e38f);
}

// The saved format keeps most values under the name of the field they hold, written down here
// apart from the code: renaming a field (with its row of the table) would orphan every save
// made before. Each row's value is stored, a game starts on it, and the field of that name must
// hold it; every key of the table is either a row here or a key that saves no field. A second
// game takes the other value of the keys that hold only 0 or 1, so each differs from its
// default in one game and from its neighbours in both.
TEST(SavedKeys, EachFieldIsReadFromTheKeyOfItsOwnName) {
    struct Row {
        const char* key;
        const char* value;            // the field's JSON after the start
        const char* again = nullptr;  // the second game's, where it differs
    };
    const Row rows[] = {
        {"Money", "1234.5"},
        {"FixedMoney", "7.5"},
        {"TapCost", "150.0"},
        {"CostTapBoost", "2500"},
        {"PremMoney", "42"},
        {"PremAdsInt", "3"},
        {"MoneyObmenKoef_1", "205001"},
        {"MoneyObmenKoef_2", "2000001"},
        {"MoneyObmenKoef_3", "10100001"},
        {"MoneyObmenKoef_4", "24300001"},
        {"Lvl", "7"},
        {"LvlUpInt", "4"},
        {"IntToLvlUp", "60"},
        {"date", "\"12/23/2026\""},  // today in a TestGame: the calendar keeps its day
        {"DayReward", "2"},
        {"OfflineTimeSeconds", "700"},
        {"OfflineBoostTimeCost", "2100"},
        {"OfflineDohodLimit", "11.5"},
        {"OfflineBoostDohodCost", "2200"},
        {"FreeSpin", "5"},
        {"Zvuk", "0", "1"},
        {"Music", "1", "0"},
        {"Vibr", "0", "1"},
        {"ObuchClick", "50"},
        {"FreeObmen", "0", "1"},
        {"FreeDM", "1", "0"},
        {"DoubleTime", "100"},
        {"AdsRandom", "6"},
        {"RuletkaRandom", "8"},
        {"BdfAdR", "9"},
        {"VibranDomInt", "1", "0"},
        {"Visota_Y_New", "3.5"},
        {"Visota_Y_New2", "4.25"},
        {"zDADTF", "30"},
        {"ADS_SC.AgreementInt", "1"},  // a field of the ad adapter
    };
    // Keys that hold no field of their own name: when the game last ran, the tutorial's gift, and
    // the amounts owed (the families of per-group and per-day keys are read by their records).
    std::set<std::string_view> noField = {saved::kLastSession, saved::kObuchDengi, saved::kPendingDay};
    for (const owed::Record& r : owed::kRecords) noField.insert(r.key);
    auto keyOf = [](std::string_view path) { return path.substr(path.rfind('.') + 1); };
    for (const saved::SavedKey& k : saved::kSavedKeys) {
        if (k.perGroup || noField.count(k.key)) continue;
        EXPECT_TRUE(std::any_of(std::begin(rows), std::end(rows), [&](const Row& r) { return keyOf(r.key) == k.key; }))
            << k.key << " names a field: give it a row";
    }

    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second game" : "first game");
        auto valueOf = [&](const Row& r) { return nlohmann::json::parse(second && r.again ? r.again : r.value); };
        MemoryStore store;
        for (const Row& r : rows) {
            const std::string_view key = keyOf(r.key);
            const saved::SavedKey* k = saved::find(key);
            ASSERT_NE(k, nullptr) << key << " is not in the table";
            const nlohmann::json v = valueOf(r);
            if (k->type == saved::KeyType::Int) store.setInt(key, v.get<int32_t>());
            else if (k->type == saved::KeyType::Float) store.setFloat(key, v.get<float>());
            else store.setString(key, v.get<std::string>());
        }
        TestGame t(store, test::phone(), test::contentDir("small"));
        t.startPlaying();  // the automatic tapper's seconds are read as the loading screen ends
        for (const Row& r : rows) {
            SCOPED_TRACE(r.key);
            // "Owner.Field": a field of one of the controller's components.
            const std::string_view path = r.key;
            const size_t dot = path.find('.');
            const std::optional<std::string> field = t.app->field(path.substr(0, dot));
            ASSERT_TRUE(field.has_value()) << "no field of that name";
            nlohmann::json value = nlohmann::json::parse(*field);
            if (dot != std::string_view::npos) value = value.at(std::string(path.substr(dot + 1)));
            EXPECT_EQ(value, valueOf(r));
        }
    }
}

}  // namespace
}  // namespace th
