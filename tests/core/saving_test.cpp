// Saving as the player sees it: a failed flush is a notice that stays until saving works again,
// saved counters stop at their limit, and a bad saved float reads as its default.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::device;
using test::TestGame;

const std::string kSmall = test::contentDir("small");

// Every moment the game flushes, as a player brings it about.
struct FlushMoment {
    const char* what;
    std::function<void(TestGame&)> cause;
};
const FlushMoment kMoments[] = {
    {"pause",
     [](TestGame& t) {
         t.app->pause(true);
         t.app->pause(false);
     }},
    {"quit", [](TestGame& t) { t.app->quit(); }},
    {"level-up",
     [](TestGame& t) {
         t.g().LvlUpInt = t.g().IntToLvlUp - 1;
         t.g().LvlTap();
     }},
    {"level-up window closed",
     [](TestGame& t) {
         t.g().LvlUpInt = t.g().IntToLvlUp - 1;
         t.g().LvlTap();
         tap(t, "LvlUpCloseButton");
     }},
};

TEST(Saving, AFailedFlushStaysOnScreenUntilAFlushSucceeds) {
    for (const char* lang : {"en", "ru"}) {
        for (const FlushMoment& m : kMoments) {
            SCOPED_TRACE(std::string(lang) + ", " + m.what);
            bool accept = false;  // the page's storage refuses, as a full quota does
            CallbackStore store([&](const std::string&) { return accept; });
            store.setInt("AgreementInt", 1);
            TestGame t(store, device(lang), kSmall);
            t.startPlaying();
            EXPECT_FALSE(t.active("SaveFailedPanel"));

            const uint64_t failed = store.failedFlushes();
            m.cause(t);
            EXPECT_GT(store.failedFlushes(), failed);
            EXPECT_TRUE(t.active("SaveFailedPanel"));
            EXPECT_EQ(t.text("SaveFailed_Text"),
                      std::string(lang) == "ru" ? "Не удалось сохранить прогресс" : "Progress could not be saved");

            t.advance(3);  // it is no passing banner
            EXPECT_TRUE(t.active("SaveFailedPanel"));

            accept = true;  // retried at the next flush moment
            m.cause(t);
            EXPECT_FALSE(t.active("SaveFailedPanel"));
            EXPECT_FALSE(store.failing());
        }
    }
}

// Coin purchases are not flush moments of their own, yet a crash right after one must not lose
// it: one flush a second after the first of them stores it and everything bought meanwhile.
TEST(Saving, PurchasesReachStorageWithinASecondByOneFlushASecond) {
    struct Purchase {
        const char* what;
        const char* op;
        std::optional<int> arg;
        const char* key;
    };
    const Purchase kPurchases[] = {
        {"a piece", "House_1_Build_Standart", 2, "BuildIndex2"},
        {"the tap upgrade", "TapBoostVoid", {}, "TapCost"},
        {"the offline share", "OfflineDohodBoostVoid", {}, "OfflineDohodLimit"},
        {"the offline time", "OfflineTimeBoostVoid", {}, "OfflineTimeSeconds"},
        {"a group's boost", "BoostVoid_Build_0", 0, "BoostInt0"},
    };
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(p.what);
        KillableStore store;
        store.setFloat("Money", 1e7f);
        store.setInt("BuildIndex0", 1000);  // group 0 complete (its pieces clamp): boosts are for sale
        TestGame t(store, {}, kSmall);
        t.startPastTutorial();
        t.advance(1.5);  // between two income ticks, which stamp the moment of play
        const uint64_t flushes = store.flushes();
        t.invoke(p.op, p.arg);
        ASSERT_EQ(store.flushes(), flushes) << "a purchase is no flush moment of its own";
        t.advance(1.05);  // a second, and the fixed tick that flushes
        EXPECT_EQ(store.flushes(), flushes + 1);
        const StoreValue bought = store.values().at(p.key);
        const std::string seen = store.getString("LastSession");
        store.kill();
        EXPECT_EQ(store.values().at(p.key), bought) << "the purchase is on storage";
        EXPECT_EQ(store.getString("LastSession"), seen) << "and the moment of play with it";
    }

    // A held build button: the pieces reach storage a second after the first, then at most a
    // second apart, and the last within a second of the release; the level-ups stay flush
    // moments of their own.
    KillableStore store;
    store.setFloat("Money", 1e9f);
    store.setInt("IntToLvlUp", 100000);
    TestGame t(store, {}, kSmall);
    t.startPastTutorial();
    const NodeId button = t.node("Buy_Button_1_2");
    std::vector<double> writes;
    uint64_t seen = store.flushes();
    auto run = [&](double seconds) {
        for (int i = 0; i < std::lround(seconds * t.fps); ++i) {
            t.advance(1.0 / t.fps);
            if (store.flushes() != seen) writes.push_back(t.app->timeline().now());
            seen = store.flushes();
        }
    };
    const double pressed = t.app->timeline().now();
    t.press(button);
    run(2.5);
    t.release(button);
    const double released = t.app->timeline().now();
    run(1.5);
    // Flushed at the first fixed tick (0.02 s) from its moment, seen at the end of that frame.
    const double frame = 0.02 + 1.0 / t.fps + 1e-9;
    ASSERT_GE(writes.size(), 3u);
    EXPECT_LE(writes.front() - pressed, 1.0 + frame);
    for (size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], 1.0 - 1.0 / t.fps - 1e-9) << i;
    EXPECT_LE(writes.back() - released, 1.0 + frame);
    const int32_t built = t.g().Build_1_Class_Box[2].BuildIndex;
    EXPECT_GT(built, 5);
    store.kill();
    EXPECT_EQ(store.getInt("BuildIndex2"), built);
}

TEST(Saving, ASaveThatCouldNotBeKeptAsideIsAnnouncedAndNeverWrittenOver) {
    std::string dir = (std::filesystem::temp_directory_path() / "th_saving_XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    // Its name leaves no room for the ".damaged" suffix.
    const std::string path = dir + "/" + std::string(250, 's');
    const std::string damaged = "{\"Money\":{\"float\":1e9";
    std::ofstream(path) << damaged;

    FileStore store(path);
    ASSERT_TRUE(store.guarded()) << store.notice();
    store.setInt("AgreementInt", 1);
    TestGame t(store, device("en"), kSmall);
    t.startPlaying();
    EXPECT_EQ(t.g().Money, 600.0f);            // a new game, from the defaults
    EXPECT_TRUE(t.active("SaveFailedPanel"));  // said at once, before any flush
    EXPECT_EQ(t.text("SaveFailed_Text"),
              "Your saved game could not be read. A new game started; it will not be saved over the old one.");

    t.app->pause(true);
    t.app->pause(false);
    t.app->quit();
    EXPECT_TRUE(t.active("SaveFailedPanel"));
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

    // Moved away by the player: the next flush moment saves the new game.
    std::filesystem::rename(path, dir + "/old-save.json");
    t.app->quit();
    EXPECT_FALSE(t.active("SaveFailedPanel"));
    EXPECT_EQ(FileStore(path).getString("LastSession"), store.getString("LastSession"));
    std::filesystem::remove_all(dir);
}

// Storage that failed to read once and works again: what it then reads is the save. Before the
// player has done anything the game starts again on it; after, it asks, and neither game is lost.
TEST(Saving, ASaveThatBecomesReadableIsTheSaveNeverSetAside) {
    const std::string saved =
        R"({"AgreementInt":{"int":1},"Lvl":{"int":2},"Money":{"float":12345},"ObuchClick":{"int":50},"PremMoney":{"int":7}})";
    struct Storage {
        bool readable = false;
        std::string held;  // what the page's storage holds
        int writes = 0;
    };
    // The web host's store: guarded at start, asking the storage again before each flush.
    auto open = [&](Storage& st) {
        auto store = std::make_unique<CallbackStore>([&st](const std::string& text) {
            st.held = text;
            ++st.writes;
            return true;
        });
        CallbackStore* s = store.get();
        s->setInt("AgreementInt", 1);
        s->guard("the saved game could not be read", [&st, s] {
            if (!st.readable) return false;
            std::string why;
            auto values = parseSnapshot(st.held, why);
            if (!values) return true;
            s->foundSave(std::move(*values), "the saved game can be read again");
            return false;
        });
        return store;
    };
    struct Case {
        const char* lang;
        bool played;  // a tap before the save comes back
        bool load;    // the answer: go on with the saved game, or keep this one
        bool pause;   // it comes back at a flush rather than at the second's look
    };
    const Case cases[] = {
        {"en", false, false, false}, {"en", false, false, true}, {"en", true, true, false},
        {"en", true, false, true},   {"ru", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.played ? ", played" : "") + (c.load ? ", load" : "") +
                     (c.pause ? ", pause" : ""));
        Storage st{false, saved};
        auto store = open(st);
        TestGame t(*store, device(c.lang), kSmall);
        t.finishTutorial();
        t.startPlaying();
        EXPECT_EQ(t.g().Money, 600.0f);
        EXPECT_TRUE(t.active("SaveFailedPanel"));
        t.advance(3);  // still unreadable: asked every second, never written over
        if (c.played) tap(t, "TapButton");
        st.readable = true;
        if (c.pause) {
            t.app->pause(true);
            t.app->pause(false);
        } else {
            t.advance(1);
        }
        EXPECT_EQ(st.writes, 0);
        EXPECT_EQ(st.held, saved);
        ASSERT_TRUE(store->found());
        if (!c.played) {
            EXPECT_EQ(t.transfer.restarts, 1) << "a new run starts on the save that came back";
            EXPECT_FALSE(t.active("SaveImportMenu"));
            EXPECT_EQ(t.transfer.kept, 0);
            continue;
        }
        EXPECT_EQ(t.transfer.restarts, 0);
        ASSERT_TRUE(t.active("SaveImportMenu"));
        EXPECT_FALSE(t.active("SaveImportInput"));
        EXPECT_FALSE(t.active("SaveImportFileButton"));
        const std::string question = t.text("SaveImport_Text");
        if (std::string(c.lang) == "ru") {
            EXPECT_EQ(question.rfind("Сохранённая игра снова доступна:\nУровень 2 · монет: 12.3K\n", 0), 0u)
                << question;
        } else {
            EXPECT_EQ(question.rfind("Your saved game can be read again:\nLevel 2 · coins: 12.3K\n", 0), 0u)
                << question;
            EXPECT_NE(
                question.find("Load it to go on with it, or close to keep this new game. The other is kept aside."),
                std::string::npos);
        }
        const float played = t.g().Money;
        if (c.load) {
            tap(t, "SaveImportConfirmButton");
            EXPECT_EQ(t.transfer.restarts, 1);
            ASSERT_EQ(t.transfer.kept, 1);
            EXPECT_NE(t.transfer.keptAside.find("\"Money\":{\"float\":" + std::to_string(static_cast<int>(played))),
                      std::string::npos)
                << "this new game is kept aside: " << t.transfer.keptAside;
            EXPECT_EQ(st.held, saved) << "and the saved one is not written over";
            continue;
        }
        tap(t, "SaveImportCloseButton");
        EXPECT_FALSE(t.active("SaveImportMenu"));
        EXPECT_TRUE(t.scene().activeSelf(t.node("SaveImportInput"))) << "the import window is itself again";
        ASSERT_EQ(t.transfer.kept, 1);
        std::string why;
        EXPECT_EQ(parseSnapshot(t.transfer.keptAside, why), parseSnapshot(saved, why))
            << "the saved game is kept aside";
        EXPECT_FALSE(store->guarded());
        EXPECT_FALSE(t.active("SaveFailedPanel"));
        EXPECT_EQ(st.writes, 1);
        EXPECT_EQ(parseSnapshot(st.held, why)->at("Money"), StoreValue(played));
        t.advance(3);
        EXPECT_EQ(t.transfer.kept, 1) << "asked once";
    }
}

TEST(Saving, SavedCountersAtTheirLimitStayThereThroughABuild) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Row {
        const char* key;
        int32_t MainScript::*field;
        int32_t levelPoints;  // "LvlUpInt" before the build (its threshold is 50)
    };
    const Row rows[] = {
        {"Lvl", &MainScript::Lvl, 49},  // the build levels up
        {"LvlUpInt", &MainScript::LvlUpInt, kMax},
        // (A saved "ObuchClick" past the tutorial's 50 is no longer kept: it reads as absent.)
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        TestGame t({}, kSmall);
        t.store.setInt("LvlUpInt", r.levelPoints);
        t.store.setInt(r.key, kMax);
        t.startPlaying();
        const float money = t.g().Money;
        t.invoke("House_1_Build_Standart", 0);
        ASSERT_LT(t.g().Money, money);  // the piece was built
        if (std::string(r.key) == "LvlUpInt") {
            EXPECT_EQ(t.g().Lvl, 2);  // the saturated points still reach the threshold
        } else {
            EXPECT_EQ(t.g().*r.field, kMax);
            EXPECT_EQ(t.store.getInt(r.key), kMax) << "the stored copy";
        }
    }
    TestGame t({}, kSmall);
    t.store.setInt("Lvl", kMax);
    t.startPlaying();
    t.g().LvlUpInt = t.g().IntToLvlUp - 1;
    t.g().LvlTap();
    EXPECT_EQ(t.text("LvlText"), "2147483647");
}

TEST(Saving, ANaNOrInfiniteSavedFloatReadsAsAbsent) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf};
    struct Row {
        const char* key;
        std::function<float(MainScript&)> read;
        float absent;
    };
    const Row rows[] = {
        {"Money", [](MainScript& g) { return g.Money; }, 600},
        {"FixedMoney", [](MainScript& g) { return g.FixedMoney; }, 1},
        {"TapCost", [](MainScript& g) { return g.TapCost; }, 100},
        {"OfflineDohodLimit", [](MainScript& g) { return g.offline.OfflineDohodLimit; }, 10},
        {"Visota_Y_New", [](MainScript& g) { return g.Visota_Y_New; }, 9},
        {"FixedCost0", [](MainScript& g) { return g.Build_1_Class_Box[0].FixedCost; }, 2},  // the group's start
    };
    for (const Row& r : rows) {
        for (float v : bad) {
            SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(v));
            TestGame t({}, kSmall);
            t.store.setFloat(r.key, v);
            t.startPlaying();
            EXPECT_EQ(r.read(t.g()), r.absent);
        }
    }
    // A balance that cannot pay does not build, and shows as a number.
    TestGame t({}, kSmall);
    t.store.setFloat("Money", std::numeric_limits<float>::quiet_NaN());
    t.store.setInt("Cost0", 100000);
    t.startPlaying();
    EXPECT_EQ(t.text("Money_Text"), "600");
    t.invoke("House_1_Build_Standart", 0);
    EXPECT_EQ(t.g().Build_1_Class_Box[0].BuildIndex, 0);
}

}  // namespace
}  // namespace th
