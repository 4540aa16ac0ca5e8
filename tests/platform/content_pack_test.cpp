#include "platform/content_pack.hpp"

#include <gtest/gtest.h>

#include "core/app.hpp"
#include "platform/scene_json.hpp"
#include "platform/scene_wire.hpp"
#include "platform/snapshot_hash.hpp"

namespace th {
namespace {

const std::string kGame = std::string(TH_SOURCE_DIR) + "/content/game";
const std::string kMini = std::string(TH_SOURCE_DIR) + "/tests/fixtures/mini";

// The content of `dir`, its scene as built from the JSON, and the pack of both.
struct Packed {
    Content content;
    Scene scene;
    std::string pack;
    explicit Packed(const std::string& dir) {
        std::string error;
        EXPECT_TRUE(readContent(dir, content, error)) << error;
        EXPECT_TRUE(buildScene(content, scene, error)) << error;
        pack = packContent(content, scene);
    }
};

// A game started on `content` that played `seconds` at 10 fps: its saved values and its scene.
std::string playedFor(Content content, double seconds) {
    QuietPlatform quiet;
    quiet.store.setInt("AgreementInt", 1);
    std::string error;
    std::unique_ptr<App> app = App::create(std::move(content), quiet.platform(), error);
    if (!app) return "not created: " + error;
    app->start();
    for (int i = 0; i < seconds * 10; ++i) {
        quiet.clock.advanceFrames(1, 10);
        app->frame(0.1);
    }
    app->invoke("TapVoid", std::nullopt, error);
    app->frame(0.1);
    quiet.store.flush();
    return snapshotHash(quiet.store) + " " + fullSceneJson(app->scene()).dump();
}

// Node by node, every slot, part and hint is the same as built from the JSON, and a game on the
// packed content plays exactly as one on the JSON.
TEST(ContentPack, RealContentBuildsTheSameScene) {
    Packed json(kGame);
    Content packed;
    std::string error;
    ASSERT_TRUE(unpackContent(json.pack, packed, error)) << error;
    Scene scene;
    ASSERT_TRUE(buildScene(packed, scene, error)) << error;

    std::vector<NodeId> want = json.scene.subtree({});
    std::vector<NodeId> got = scene.subtree({});
    ASSERT_EQ(got.size(), want.size());
    auto same = [](const auto* a, const auto* b) { return (!a && !b) || (a && b && *a == *b); };
    for (size_t i = 0; i < want.size(); ++i) {
        NodeId a = want[i], b = got[i];
        const std::string& name = json.scene.name(a);
        ASSERT_EQ(b, a) << name;
        EXPECT_EQ(scene.name(b), name);
        EXPECT_EQ(scene.parent(b), json.scene.parent(a)) << name;
        EXPECT_EQ(scene.isTemplate(b), json.scene.isTemplate(a)) << name;
        EXPECT_EQ(scene.activeSelf(b), json.scene.activeSelf(a)) << name;
        EXPECT_EQ(scene.renderData(b), json.scene.renderData(a)) << name;
        EXPECT_TRUE(same(scene.label(b), json.scene.label(a))) << name;
        EXPECT_TRUE(same(scene.button(b), json.scene.button(a))) << name;
        EXPECT_TRUE(same(scene.slider(b), json.scene.slider(a))) << name;
        EXPECT_TRUE(same(scene.image(b), json.scene.image(a))) << name;
        EXPECT_TRUE(same(scene.animator(b), json.scene.animator(a))) << name;
        EXPECT_TRUE(same(scene.transform(b), json.scene.transform(a))) << name;
        EXPECT_TRUE(same(scene.rect(b), json.scene.rect(a))) << name;
        EXPECT_TRUE(same(scene.scroll(b), json.scene.scroll(a))) << name;
        EXPECT_TRUE(same(scene.sound(b), json.scene.sound(a))) << name;
    }
    // Bit for bit, as the page receives it.
    std::vector<uint32_t> wantWire, gotWire;
    encodeFullScene(json.scene, wantWire);
    encodeFullScene(scene, gotWire);
    EXPECT_TRUE(gotWire == wantWire);
    // The first change list, which becomes the page's first full scene, in the same order.
    std::vector<ChangeRecord> wantChanges = json.scene.drainChanges(), gotChanges = scene.drainChanges();
    ASSERT_EQ(gotChanges.size(), wantChanges.size());
    for (size_t i = 0; i < wantChanges.size(); ++i) {
        EXPECT_EQ(gotChanges[i].id, wantChanges[i].id);
        EXPECT_EQ(gotChanges[i].bits, wantChanges[i].bits);
    }

    EXPECT_EQ(playedFor(std::move(packed), 30), playedFor(json.content, 30));
    EXPECT_LT(json.pack.size(), 400'000u) << "texts are meant to be stored once";
}

TEST(ContentPack, AuthorsNotesAreLeftOut) {
    Packed json(kGame);
    Content packed;
    std::string error;
    ASSERT_TRUE(unpackContent(json.pack, packed, error)) << error;
    EXPECT_FALSE(packed.doc.contains("nodes"));
    EXPECT_FALSE(packed.doc.contains("comment"));
    EXPECT_EQ(json.pack.find("\"comment\""), std::string::npos);
    EXPECT_EQ(json.pack.find("\"_file\""), std::string::npos);
    EXPECT_EQ(packed.doc["settings"], json.content.doc["settings"]);
}

// Every cut of a pack and a pack of something else fail with a message, never a crash or a
// partly built content.
// Read a piece at a time, the sections come out as read at once, and as the JSON had them.
TEST(ContentPack, SectionsReadInStepsEqualOneRead) {
    Packed game(kGame);
    Content once, stepped;
    std::string error;
    ASSERT_TRUE(unpackContent(game.pack, once, error)) << error;
    PackReader reader;
    ASSERT_TRUE(reader.begin(game.pack, error)) << error;
    int steps = 1;
    PackReader::Progress p;
    while ((p = reader.step(1, stepped, error)) == PackReader::Progress::More) {
        EXPECT_TRUE(stepped.doc.is_null()) << "content written before the last step";
        ++steps;
    }
    ASSERT_EQ(p, PackReader::Progress::Done) << error;
    EXPECT_GT(steps, 100);
    EXPECT_EQ(stepped.doc, once.doc);
    EXPECT_EQ(stepped.packedNodes, once.packedNodes);
    // Every value of the same kind too (an integer stays an integer, 2.0 stays a float).
    for (const char* section : {"groups", "arrays", "settings", "touch"})
        EXPECT_EQ(once.doc[section].dump(), game.content.doc[section].dump()) << section;
}

TEST(ContentPack, DamagedPacksFailWithAMessage) {
    Packed mini(kMini);
    ASSERT_GT(mini.pack.size(), 16u);
    for (size_t n = 0; n < mini.pack.size(); ++n) {
        Content c;
        Scene scene;
        std::string error;
        bool read = unpackContent(std::string_view(mini.pack).substr(0, n), c, error);
        if (read) read = buildScene(c, scene, error);
        EXPECT_FALSE(read) << "a pack cut at " << n << " of " << mini.pack.size() << " bytes was taken";
        EXPECT_EQ(error.rfind("content pack: ", 0), 0u) << error;
    }
    for (std::string other : {std::string(), std::string("{\"nodes\":[]}"), "THP2" + mini.pack.substr(4)}) {
        Content c;
        std::string error;
        EXPECT_FALSE(unpackContent(other, c, error));
        EXPECT_EQ(error, "content pack: not a content pack (or one of another version)");
    }
}

// Where each block of a pack starts: the sections, the three text tables (names, render hints,
// the parts' texts), then the seven node streams (parts, flags, parents, the references into
// each text table, numbers), each a LEB128 length and its bytes.
std::vector<size_t> streamStarts(const std::string& pack) {
    size_t at = 4;
    auto varint = [&] {
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = static_cast<uint8_t>(pack.at(at++));
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
    };
    at += varint();
    for (int table = 0; table < 3; ++table)
        for (uint64_t texts = varint(); texts > 0; --texts) at += varint();
    std::vector<size_t> starts;
    for (int stream = 0; stream < 7; ++stream) {
        const uint64_t n = varint();
        starts.push_back(n ? at : std::string::npos);
        at += n;
    }
    EXPECT_EQ(at, pack.size());
    return starts;
}

// A text's first reference must be a new text (0): one that points back past everything read
// so far, in any of the tables, fails the build with a message instead of reading out of range.
TEST(ContentPack, ATextReferenceBeforeTheFirstFailsTheBuild) {
    Packed game(kGame);
    const std::vector<size_t> starts = streamStarts(game.pack);
    for (int table = 0; table < 3; ++table) {
        const size_t at = starts.at(3 + table);
        ASSERT_NE(at, std::string::npos) << "table " << table;
        std::string pack = game.pack;
        ASSERT_EQ(pack[at], 0) << "table " << table;
        pack[at] = 1;
        Content c;
        Scene scene;
        std::string error;
        ASSERT_TRUE(unpackContent(pack, c, error)) << error;
        EXPECT_FALSE(buildScene(c, scene, error)) << "table " << table;
        EXPECT_EQ(error, "content pack: damaged (a text out of range)") << "table " << table;
    }
}

}  // namespace
}  // namespace th
