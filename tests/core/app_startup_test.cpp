#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "platform/content_pack.hpp"
#include "platform/scene_json.hpp"
#include "platform/snapshot_hash.hpp"

namespace th {
namespace {

const std::string kGame = std::string(TH_SOURCE_DIR) + "/content/game";

std::string gamePack() {
    Content content;
    Scene scene;
    std::string error;
    EXPECT_TRUE(readContent(kGame, content, error)) << error;
    EXPECT_TRUE(buildScene(content, scene, error)) << error;
    return packContent(content, scene);
}

Content unpacked(const std::string& pack) {
    Content content;
    std::string error;
    EXPECT_TRUE(unpackContent(pack, content, error)) << error;
    return content;
}

// The scene as created, then the saved values and the scene after a few seconds of play.
std::string fingerprint(App& app, QuietPlatform& quiet) {
    std::string out = fullSceneJson(app.scene()).dump();
    app.start();
    for (int i = 0; i < 80; ++i) {
        quiet.clock.advanceFrames(1, 10);
        app.frame(0.1);
    }
    quiet.store.flush();
    return out + "\n" + snapshotHash(quiet.store) + "\n" + fullSceneJson(app.scene()).dump();
}

// Steps a start-up to its end; the stages it went through, one per step.
std::vector<std::string> stepAll(AppStartup& s, AppStartup::Progress& last, std::string& error) {
    std::vector<std::string> stages;
    do {
        stages.push_back(s.stage());
        last = s.step(error);
    } while (last == AppStartup::Progress::More && stages.size() < 1000);
    return stages;
}

TEST(AppStartup, StepsMakeTheSameGameAsOneCall) {
    const std::string pack = gamePack();

    QuietPlatform oneQuiet;
    oneQuiet.store.setInt("AgreementInt", 1);
    std::string error;
    std::unique_ptr<App> one = App::create(unpacked(pack), oneQuiet.platform(), error);
    ASSERT_TRUE(one) << error;

    QuietPlatform stepQuiet;
    stepQuiet.store.setInt("AgreementInt", 1);
    AppStartup startup(unpacked(pack), stepQuiet.platform());
    EXPECT_FALSE(startup.take(error));
    EXPECT_EQ(error, "the start-up is not finished (next: check)");

    AppStartup::Progress last;
    std::vector<std::string> stages = stepAll(startup, last, error);
    ASSERT_EQ(last, AppStartup::Progress::Done) << error;
    // The nodes come in several bounded batches, then the touch rule, then the binding in passes.
    const size_t batches =
        (one->scene().subtree({}).size() + AppStartup::kNodesPerStep - 1) / AppStartup::kNodesPerStep;
    EXPECT_GT(batches, 1u);
    const size_t passes = stages.size() - 2 - batches;
    EXPECT_GT(passes, 1u);
    std::vector<std::string> want{"check"};
    want.insert(want.end(), batches, "nodes");
    want.push_back("touch");
    want.insert(want.end(), passes, "bind");
    EXPECT_EQ(stages, want);

    // Done is final: another step is refused, and the app is handed over once.
    EXPECT_EQ(startup.step(error), AppStartup::Progress::Failed);
    EXPECT_EQ(error, "the start-up is complete: take the app");
    std::unique_ptr<App> stepped = startup.take(error);
    ASSERT_TRUE(stepped);
    EXPECT_FALSE(startup.take(error));
    EXPECT_EQ(error, "the start-up's app was already taken");

    EXPECT_EQ(fingerprint(*stepped, stepQuiet), fingerprint(*one, oneQuiet));
}

// The offset of the node-flags stream's first byte in a pack: magic, sections, the three text
// tables (names, render hints, the parts' texts), then the streams (parts, flags, ...), each a
// LEB128 length and its bytes.
size_t flagsStreamAt(const std::string& pack) {
    size_t at = 4;
    auto varint = [&] {
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = static_cast<uint8_t>(pack.at(at++));
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
    };
    at += varint();  // sections
    for (int table = 0; table < 3; ++table)
        for (uint64_t texts = varint(); texts > 0; --texts) at += varint();
    at += varint();  // the parts stream
    varint();        // the flags stream's length
    return at;
}

TEST(AppStartup, DamageFoundMidwayFailsThatStepAndEveryLaterCall) {
    // The pack claims one node more than its streams hold: the head reads fine, and the damage
    // shows only in the last batch of nodes.
    std::string pack = gamePack();
    const size_t at = flagsStreamAt(pack);
    const uint8_t lo = static_cast<uint8_t>(pack[at]), hi = static_cast<uint8_t>(pack[at + 1]);
    ASSERT_TRUE((lo & 0x80) && !(hi & 0x80)) << "expected a two-byte node count";
    ASSERT_NE(lo & 0x7f, 0x7f);
    pack[at] = static_cast<char>(lo + 1);

    QuietPlatform quiet;
    AppStartup startup(unpacked(pack), quiet.platform());
    std::string error;
    AppStartup::Progress last;
    std::vector<std::string> stages = stepAll(startup, last, error);
    EXPECT_EQ(last, AppStartup::Progress::Failed);
    EXPECT_EQ(error, "content pack: damaged (truncated)");
    ASSERT_GT(stages.size(), 2u);
    EXPECT_EQ(stages.back(), "nodes");
    EXPECT_EQ(stages[stages.size() - 2], "nodes");

    EXPECT_EQ(startup.step(error), AppStartup::Progress::Failed);
    EXPECT_EQ(error, "the start-up failed earlier: content pack: damaged (truncated)");
    EXPECT_FALSE(startup.take(error));
    EXPECT_EQ(error, "the start-up failed: content pack: damaged (truncated)");
    // The one-call start reports the same damage.
    EXPECT_FALSE(App::create(unpacked(pack), quiet.platform(), error));
    EXPECT_EQ(error, "content pack: damaged (truncated)");
}

TEST(AppStartup, AMissingServiceFailsTheFirstStep) {
    QuietPlatform quiet;
    Platform p = quiet.platform();
    p.links = nullptr;
    AppStartup startup(unpacked(gamePack()), p);
    std::string error;
    EXPECT_EQ(startup.step(error), AppStartup::Progress::Failed);
    EXPECT_EQ(error, "App::create needs a store, a clock, haptics and links");
}

}  // namespace
}  // namespace th
