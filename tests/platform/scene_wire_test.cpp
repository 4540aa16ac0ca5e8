/*
 * Checks the binary change message by decoding it word by word into JSON and comparing that with
 * the JSON view of the same records. The first test does so for hand-made nodes, the second for a
 * simulated play session whose records also feed a mirror that must end up equal to the full
 * scene. The last one encodes the scene in parts and expects the words of the one-shot message.
 * The decoder here spells out the field order, so a change to the encoder's layout has to be
 * matched in it.
 */
#include "platform/scene_wire.hpp"

#include <cstring>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/scene_json.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using nlohmann::json;

// Parts change only through the recording setters: nothing the scene hands out can be written.
template <class S>
concept PartsWritableFromOutside = requires(S& s, NodeId n) {
    s.addLabel(n).text = "";
}
|| requires(S& s, NodeId n) { s.label(n)->text = ""; }
|| requires(S& s, NodeId n) { s.transform(n)->position = Vec3{}; };
// The alternatives are joined by "or", so a single writable part breaks the build. The template
// parameter is needed: it turns an ill-formed assignment into false, where a plain expression
// would be a compile error.
static_assert(!PartsWritableFromOutside<Scene>);

// Reads a binary message back into the JSON view's shape, the way the web renderer reads it.
struct Reader {
    // Held by reference, so the words must outlive the reader. The position below counts 32-bit
    // words, not bytes.
    const std::vector<uint32_t>& w;
    size_t at = 0;

    uint32_t u() {
        // A truncated message ends in an exception, which fails the test, and not in a read
        // outside the vector.
        if (at >= w.size()) throw std::out_of_range("read past the end of the message");
        return w[at++];
    }
    int32_t i() { return static_cast<int32_t>(u()); }
    // Copies the bits, then converts through jsonNumber so that a float such as 9.3f can equal the
    // 9.3 of the JSON view.
    json f() {
        uint32_t bits = u();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return jsonNumber(v);
    }
    // The three reads happen from left to right because they stand in a braced list. As ordinary
    // function arguments their order would be unspecified.
    json vec() { return json::array({f(), f(), f()}); }
    std::string str() {
        uint32_t n = u();
        // A string is its byte length followed by its bytes, padded to whole words: 6 bytes take
        // (6 + 3) / 4 = 2 words, and an empty string takes none.
        size_t words = (n + 3) / 4;
        if (at + words > w.size()) throw std::out_of_range("string past the end of the message");
        std::string s(reinterpret_cast<const char*>(w.data() + at), n);
        at += words;
        return s;
    }
    json ref() {
        uint32_t index = u();
        // Read even when the reference is empty, since both words are present either way; skipping
        // it would shift the fields that follow.
        u();  // generation
        return index == kWireNone ? json(nullptr) : json(index);
    }
};

// The header is three words: the magic number, the record count and the total length in words,
// header included. After that the order of the tests on the bits is the order of the fields in the
// message, so they cannot be rearranged freely.
json decode(const std::vector<uint32_t>& words) {
    Reader r{words};
    EXPECT_EQ(r.u(), kWireMagic);
    uint32_t count = r.u();
    EXPECT_EQ(r.u(), words.size());
    json out = json::array();
    for (uint32_t n = 0; n < count; ++n) {
        json rec = {{"id", r.u()}, {"gen", r.u()}};
        uint32_t bits = r.u();
        // A removal consists of id, generation and bits alone, so nothing more may be read for it,
        // whatever other bits are set.
        if (bits & kChangedRemoved) {
            rec["removed"] = true;
            out.push_back(rec);
            continue;
        }
        if (bits & kChangedCreated) {
            rec["created"] = true;
            rec["name"] = r.str();
            // Parses without exceptions. Text that is not JSON, the empty string included, becomes
            // null, as the view shows it for a node without render data.
            json render = json::parse(r.str(), nullptr, false);
            rec["render"] = render.is_discarded() ? json(nullptr) : render;
        }
        if (bits & kChangedActive) rec["active"] = r.u() != 0;
        if (bits & kChangedParent) {
            rec["parent"] = r.ref();
            rec["sibling"] = r.i();
        }
        if (bits & kChangedLabel) {
            rec["label"]["text"] = r.str();
            rec["label"]["fontSize"] = r.f();
        }
        if (bits & kChangedButton) {
            // Bits 1 and 2 are the two switches and bit 4 says whether there is an argument. The
            // argument word is present in either case, so it is read before the flag is looked at.
            uint32_t flags = r.u();
            int32_t arg = r.i();
            rec["button"] = {{"interactable", (flags & 1) != 0},
                             {"enabled", (flags & 2) != 0},
                             {"arg", (flags & 4) ? json(arg) : json(nullptr)},
                             {"click", r.str()}};
        }
        if (bits & kChangedSlider) rec["slider"] = {{"value", r.f()}, {"max", r.f()}};
        if (bits & kChangedImage) rec["image"] = {{"sprite", r.str()}};
        if (bits & kChangedAnimator) {
            json flags = json::object();
            // The start value reads the number of flags once; each round then takes a name and a
            // word.
            for (uint32_t k = r.u(); k > 0; --k) {
                std::string flag = r.str();
                flags[flag] = r.u() != 0;
            }
            rec["animator"] = flags;
        }
        if (bits & kChangedTransform) {
            rec["transform"]["position"] = r.vec();
            rec["transform"]["quaternion"] = json::array({r.f(), r.f(), r.f(), r.f()});
            rec["transform"]["scale"] = r.vec();
        }
        if (bits & kChangedRect) {
            rec["rect"]["position"] = r.vec();
            rec["rect"]["scale"] = r.vec();
        }
        if (bits & kChangedScroll) {
            rec["scroll"]["content"] = r.ref();
            rec["scroll"]["scrolling"] = r.u() != 0;
        }
        if (bits & kChangedSound) {
            rec["sound"]["clip"] = r.str();
            rec["sound"]["volume"] = r.f();
            rec["sound"]["plays"] = r.u();
        }
        out.push_back(rec);
    }
    // Catches an encoder that writes more than its records account for, which the comparison of
    // the records would miss.
    EXPECT_EQ(r.at, words.size()) << "words left over after the last record";
    return out;
}

// Encodes one drain both ways and checks that they carry the same records.
json sameBothWays(const Scene& s, const std::vector<ChangeRecord>& records) {
    std::vector<uint32_t> words;
    encodeChanges(s, records, words);
    json view = changeJson(s, records);
    EXPECT_EQ(decode(words), view);
    return view;
}

TEST(SceneWire, TheBinaryMessageCarriesTheJsonViewsRecords) {
    Scene s;
    NodeId root = s.create("Canvas");
    NodeId n = s.create("Всё", root);  // a name that is not ASCII, of a length that is not a whole word
    s.setRenderData(n, R"({"style":"x"})");
    s.addLabel(n, {"600", 40});
    s.addButton(n, {.click = "House_1_Build_Standart", .arg = 3});
    s.addSlider(n, {.value = 0.25f, .max = 6});
    s.addImage(n, {.sprite = "Green"});
    s.addAnimator(n, {.flags = {{"Active", true}, {"Open", false}}});
    s.addTransform(n, {.position = {1, -2, 9.3f}, .rotation = Quat::fromEuler({0, 30, 0}), .scale = {2, 2, 2}});
    s.addRect(n, {.position = {0, 5, 0}});
    s.addScroll(n, {.content = root, .scrolling = false});
    s.addSound(n, {.clip = "Tap", .volume = 0.5f});
    sameBothWays(s, s.drainChanges());

    // Partial records, a move under a parent created later, a removal, then the slot reused.
    s.setText(n, "");
    s.setInteractable(n, false);
    s.setBool(n, "Open", true);
    s.play(n);
    NodeId gone = s.create("Gone", root);
    // The node has to be reported as created first. Without this drain its creation and removal
    // would cancel out, and the update would hold two records, not three.
    s.drainChanges();
    s.remove(gone);
    NodeId late = s.create("Late");
    s.setParent(n, late, 0);
    json update = sameBothWays(s, s.drainChanges());
    EXPECT_EQ(update.size(), 3u) << update.dump();
    NodeId reused = s.create("Reused", late);
    ASSERT_EQ(reused.index, gone.index);
    json again = sameBothWays(s, s.drainChanges());
    // The same index comes back with generation 1, which is how a receiver tells the new node from
    // the removed one.
    EXPECT_EQ(again.at(0)["gen"], 1) << again.dump();

    std::vector<uint32_t> words;
    encodeFullScene(s, words);
    EXPECT_EQ(decode(words), fullSceneJson(s));
}

// Applies JSON records the way a renderer mirrors the scene: creations replace, updates merge.
void applyTo(std::map<uint32_t, json>& mirror, const json& records) {
    for (const json& r : records) {
        uint32_t id = r["id"];
        if (r.contains("removed")) {
            EXPECT_EQ(mirror.erase(id), 1u) << "removed a node the renderer never saw: " << r.dump();
        } else if (r.contains("created")) {
            mirror[id] = r;
        } else {
            auto hit = mirror.find(id);
            ASSERT_NE(hit, mirror.end()) << "a change to a node the renderer never saw: " << r.dump();
            // Merges by top-level key, so a part is replaced as a whole: a new label object must
            // carry its font size even if only the text changed.
            for (auto it = r.begin(); it != r.end(); ++it) hit->second[it.key()] = it.value();
        }
    }
}

// Sibling indices of untouched nodes shift when a sibling moves; the renderer keeps order by
// its own lists, so the mirror compares everything else.
std::map<uint32_t, json> withoutSiblings(std::map<uint32_t, json> nodes) {
    for (auto& [id, node] : nodes) node.erase("sibling");
    return nodes;
}

TEST(SceneWire, EveryChangeOfAPlayedGameReachesARendersMirror) {
    test::TestGame t;
    t.store.setFloat("Money", 1000000);
    std::map<uint32_t, json> mirror;
    applyTo(mirror, fullSceneJson(t.scene()));
    // The mirror was just seeded from the full scene, which already contains these pending
    // changes, so they are dropped before the hook is installed.
    t.scene().drainChanges();
    t.renderer = [&](const std::vector<ChangeRecord>& records) { applyTo(mirror, sameBothWays(t.scene(), records)); };

    t.startPlaying();
    for (int group = 0; group < 4; ++group) {
        NodeId button = t.node("Buy_Button_1_" + std::to_string(group));
        t.press(button);
        t.advance(3.0);
        t.release(button);
        t.advance(2.0);
        // Closes the level-up menu if the purchase opened it, before the next button is pressed.
        if (t.g().LvlUpMenuAnimator.getBool("Active")) t.invoke("LvLUpMenuClose");
    }
    NodeId area = t.node("CamTouchArea");
    t.press(area, 100, 500);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 30 lead from x = 100 to 400, the point where the release follows.
        t.drag(area, 100.0f + i * 30, 500);
        t.advance(0.05);
    }
    t.release(area, 400, 500);
    t.advance(1.0);

    std::map<uint32_t, json> full;
    for (const json& node : fullSceneJson(t.scene())) full[node["id"]] = node;
    EXPECT_EQ(withoutSiblings(mirror), withoutSiblings(full));
    // Without this the comparison could pass on a run in which nothing was built.
    EXPECT_GT(t.g().Build_1_Class_Box[0].BuildIndex, 0) << "the run should have built pieces";
}

// The web host hands the browser its turn between parts of the full scene: whatever the part's
// size, the words are the one-shot message's, and a part past the end adds nothing.
TEST(SceneWire, TheFullSceneInPartsIsTheSameMessage) {
    test::TestGame t;
    std::vector<uint32_t> whole;
    encodeFullScene(t.scene(), whole);
    ASSERT_GT(whole.size(), 1000u);
    for (size_t part : {1u, 7u, 500u}) {
        std::vector<uint32_t> words{1, 2, 3};  // a previous message, replaced
        FullSceneEncoder encoder(t.scene(), words);
        // Starts at 1 because the loop does not count the final call, the one that returns true. A
        // part is measured in records: 1200 of them in parts of 500 would take (1200 + 499) / 500
        // = 3 steps.
        size_t steps = 1;
        while (!encoder.step(part)) ++steps;
        EXPECT_EQ(words, whole) << "parts of " << part;
        EXPECT_EQ(steps, (decode(whole).size() + part - 1) / part) << "parts of " << part;
        EXPECT_TRUE(encoder.step(part));
        EXPECT_EQ(words, whole);
    }
}

}  // namespace
}  // namespace th
