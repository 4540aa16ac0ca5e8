// A long scripted run: the same seed and inputs give the same game, and the frame rate does not
// change the outcome (waits resume at their due game time, whatever the frames); and it ends
// where it ended when its hash was pinned, so a change of the rules cannot pass unnoticed.
#include <gtest/gtest.h>

#include "platform/snapshot_hash.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

// The saved values' fingerprint (platform/snapshot_hash.hpp) at the end of play(60, 7). When the
// rules change on purpose, the failing test prints the new value to put here:
//   ctest --preset ci -R Determinism.TheLongRunEndsWithItsPinnedHash --output-on-failure
constexpr const char* kPinnedHash = "24eb3a105f1f96ac";

struct Outcome {
    std::string store;
    float money;
    float income;
    int32_t level;
    std::vector<int32_t> built;
};

Outcome play(int fps, uint64_t seed, std::string* hash = nullptr) {
    test::TestGame t({}, test::contentDir("game"), seed);
    t.fps = fps;
    t.store.setFloat("Money", 1000000);
    t.startPlaying();
    // Hold each of the first twelve groups' buttons for a few seconds, with income in between.
    for (int round = 0; round < 12; ++round) {
        int group = round;
        NodeId button = t.node("Buy_Button_1_" + std::to_string(group));
        t.press(button);
        t.advance(3.0);
        t.release(button);
        t.advance(7.0);
        if (t.g().LvlUpMenuAnimator.getBool("Active")) t.invoke("LvLUpMenuClose");
    }
    t.advance(2.0);  // let the display settle
    if (hash) *hash = snapshotHash(t.store);
    Outcome o{snapshotText(t.store.values()), t.g().Money, t.g().FixedMoney, t.g().Lvl, {}};
    for (auto& g : t.g().Build_1_Class_Box) o.built.push_back(g.BuildIndex);
    return o;
}

TEST(Determinism, SameSeedSameGameAtAnyFrameRate) {
    Outcome a = play(60, 7);
    Outcome b = play(60, 7);
    Outcome c = play(30, 7);
    EXPECT_EQ(a.store, b.store);
    EXPECT_GE(a.level, 2) << "the run should reach a level-up to exercise the random reward";
    EXPECT_GT(a.built[0], 0);
    EXPECT_EQ(a.money, c.money);
    EXPECT_EQ(a.income, c.income);
    EXPECT_EQ(a.level, c.level);
    EXPECT_EQ(a.built, c.built);
    EXPECT_EQ(a.store, c.store);
}

TEST(Determinism, TheLongRunEndsWithItsPinnedHash) {
    std::string hash;
    play(60, 7, &hash);
    EXPECT_EQ(hash, kPinnedHash) << "the long run now ends elsewhere. If the rules changed on purpose, pin the new "
                                    "hash: kPinnedHash = \""
                                 << hash << "\" in " << __FILE__;
}

}  // namespace
}  // namespace th
