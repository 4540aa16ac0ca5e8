/*
 * Drives a Scene through its public calls and checks world transforms, change records, node ids,
 * templates, tree order and the JSON made from the records. Many tests share one rhythm: build
 * nodes, call drainChanges to throw away the setup records, edit, then drain again and compare.
 * That first drain matters, because a node still waiting as created would blur what a later edit
 * records. Draining also ends a frame for the id slots, so where a drain stands decides which
 * index the next create gets.
 */
#include "platform/scene.hpp"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/scene_json.hpp"
#include "platform/view.hpp"

namespace th {
namespace {

using nlohmann::json;

// Compares axis by axis with an absolute tolerance and returns an AssertionResult, so a failed
// EXPECT_TRUE prints both vectors. A NaN component fails, since its comparison is false.
testing::AssertionResult near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// House (at x=10, yawed 90, scaled 2) > Group (no transform) > Piece (at 0,1,1).
struct HouseScene {
    // Must stay the first member: the ids below are initialised by calling scene.create, and
    // members are initialised in declaration order. The same order puts each parent before its
    // child.
    Scene scene;
    NodeId house = scene.create("House");
    NodeId group = scene.create("Group", house);
    NodeId piece = scene.create("Piece", group);
    HouseScene() {
        scene.addTransform(house,
                           {.position = {10, 0, 0}, .rotation = Quat::fromEuler({0, 90, 0}), .scale = {2, 2, 2}});
        scene.addTransform(piece, {.position = {0, 1, 1}});
        scene.drainChanges();
    }
};

TEST(SceneTransform, WorldFollowsARotatedScaledParentChain) {
    HouseScene h;
    // Scaled to (0,2,2), yawed so +z becomes +x, then moved by the house.
    EXPECT_TRUE(near(h.scene.worldPosition(h.piece), {12, 2, 0}));
    // The group has no transform part, so it passes the house's placement through unchanged.
    EXPECT_TRUE(near(h.scene.worldPosition(h.group), {10, 0, 0}));
    EXPECT_TRUE(near(h.scene.eulerAngles(h.piece), {0, 90, 0}));

    // Non-uniform scale under a rotation is applied in the parent's own axes.
    h.scene.setLocalScale(h.house, {1, 1, 3});
    // The piece's (0,1,1) is scaled to (0,1,3), yawed to (3,1,0) and moved by 10 along x, giving
    // (13,1,0). Scaling after the rotation would stretch the wrong axis.
    EXPECT_TRUE(near(h.scene.worldPosition(h.piece), {13, 1, 0}));
}

TEST(SceneTransform, WorldSettersRoundTripThroughTheParentInverse) {
    HouseScene h;
    // Three different factors, so an inverse that divides by the wrong axis, or undoes the steps
    // in the wrong order, misses the target.
    h.scene.setLocalScale(h.house, {1, 2, 3});
    const Vec3 targets[] = {{0, 0, 0}, {12, -3, 7.5f}, {-4, 0.25f, 100}};
    for (Vec3 p : targets) {
        h.scene.setWorldPosition(h.piece, p);
        // A looser tolerance than the default, since values as large as 100 pass through the
        // inverse and back in float.
        EXPECT_TRUE(near(h.scene.worldPosition(h.piece), p, 1e-3f)) << p.x << ", " << p.y << ", " << p.z;
    }
    // The comparison does not wrap angles: 350 has to come back as 350, and -10 would fail
    // although it is the same turn.
    const Vec3 angles[] = {{0, 0, 0}, {20, 350, 0}, {10, 45, 30}};
    for (Vec3 e : angles) {
        h.scene.setEulerAngles(h.piece, e);
        EXPECT_TRUE(near(h.scene.eulerAngles(h.piece), e, 1e-3f)) << e.x << ", " << e.y << ", " << e.z;
    }
    // The local value is relative to the parent: world yaw 90 under a yaw-90 house is identity.
    h.scene.setEulerAngles(h.piece, {0, 90, 0});
    EXPECT_TRUE(near(h.scene.localRotation(h.piece).toEuler(), {0, 0, 0}, 1e-3f));
    // Without a transform part the local scale reads as one on each axis; zero would collapse the
    // children.
    EXPECT_TRUE(near(h.scene.localScale(h.group), {1, 1, 1}));
}

TEST(SceneChanges, UnchangedSettersRecordNothingAndChangedOnesRecordTheirPart) {
    Scene s;
    // One node carries all the parts the rows below touch, so they can share it. The parts are
    // left at their defaults except for the label text and the sprite.
    NodeId n = s.create("N");
    s.addLabel(n, {.text = "a"});
    s.addButton(n);
    s.addSlider(n);
    s.addImage(n, {.sprite = "x"});
    s.addAnimator(n);
    s.addTransform(n);
    s.addRect(n);
    s.addScroll(n);
    s.addSound(n);
    // A second root, created after n, to serve as a new scroll content and a new parent.
    NodeId other = s.create("Other");
    s.drainChanges();

    // One setter under test: same writes the value the node already holds, changed writes another,
    // and bit is the complete mask expected from the second. The rows run in order on one scene,
    // so a row may rely on what earlier rows left behind; take care when reordering them.
    struct Case {
        const char* what;
        std::function<void()> same, changed;
        uint32_t bit;
    };
    // The unchanged values double as a list of defaults, such as font size 0, slider maximum 1 and
    // volume 1. Writing false to a flag the animator does not have counts as no change, because an
    // absent flag already reads as false.
    const Case cases[] = {
        {"text", [&] { s.setText(n, "a"); }, [&] { s.setText(n, "b"); }, kChangedLabel},
        {"fontSize", [&] { s.setFontSize(n, 0); }, [&] { s.setFontSize(n, 12); }, kChangedLabel},
        {"interactable", [&] { s.setInteractable(n, true); }, [&] { s.setInteractable(n, false); }, kChangedButton},
        {"enabled", [&] { s.setButtonEnabled(n, true); }, [&] { s.setButtonEnabled(n, false); }, kChangedButton},
        {"slider", [&] { s.setSliderValue(n, 0); }, [&] { s.setSliderValue(n, 0.5f); }, kChangedSlider},
        {"sliderMax", [&] { s.setSliderMax(n, 1); }, [&] { s.setSliderMax(n, 9); }, kChangedSlider},
        {"sprite", [&] { s.setSprite(n, "x"); }, [&] { s.setSprite(n, "y"); }, kChangedImage},
        {"absent flag", [&] { s.setBool(n, "Open", false); }, [&] { s.setBool(n, "Open", true); }, kChangedAnimator},
        {"position", [&] { s.setLocalPosition(n, {}); },
         [&] {
             // Leaves n at (1,0,0), which the next row writes again as its unchanged world
             // position. The two agree because n is still a root here.
             s.setLocalPosition(n, {1, 0, 0});
         },
         kChangedTransform},
        {"world position",
         [&] {
             s.setWorldPosition(n, {1, 0, 0});
         },
         [&] {
             s.setWorldPosition(n, {2, 0, 0});
         },
         kChangedTransform},
        {"rotation", [&] { s.setEulerAngles(n, {}); },
         [&] {
             s.setEulerAngles(n, {0, 30, 0});
         },
         kChangedTransform},
        {"scale",
         [&] {
             s.setLocalScale(n, {1, 1, 1});
         },
         [&] {
             s.setLocalScale(n, {2, 1, 1});
         },
         kChangedTransform},
        {"rect", [&] { s.setRectPosition(n, {}); },
         [&] {
             s.setRectPosition(n, {0, 5, 0});
         },
         kChangedRect},
        {"rectScale",
         [&] {
             s.setRectScale(n, {1, 1, 1});
         },
         [&] {
             s.setRectScale(n, {0, 0, 0});
         },
         kChangedRect},
        {"content", [&] { s.setScrollContent(n, {}); }, [&] { s.setScrollContent(n, other); }, kChangedScroll},
        {"scrolling", [&] { s.setScrolling(n, true); }, [&] { s.setScrolling(n, false); }, kChangedScroll},
        {"volume", [&] { s.setVolume(n, 1); }, [&] { s.setVolume(n, 0.5f); }, kChangedSound},
        {"active", [&] { s.setActive(n, true); }, [&] { s.setActive(n, false); }, kChangedActive},
        {"parent", [&] { s.setParent(n, {}, 0); }, [&] { s.setParent(n, other); }, kChangedParent},
    };
    // For the parent row, n is the first root, so moving it to index 0 of the root list changes
    // nothing, while moving it under the other node does.
    for (const Case& c : cases) {
        c.same();
        EXPECT_FALSE(s.hasChanges()) << c.what;
        EXPECT_TRUE(s.drainChanges().empty()) << c.what;
        c.changed();
        auto records = s.drainChanges();
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0].id, n) << c.what;
        // Equality, not a bit test: a setter that also marked an unrelated part would fail here.
        EXPECT_EQ(records[0].bits, c.bit) << c.what;
    }
    s.play(n);  // playing again restarts the sound, so it always records
    s.play(n);
    auto records = s.drainChanges();
    // Both plays fold into one record, and the counter tells the renderer that there were two.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(s.sound(n)->plays, 2u);
}

TEST(SceneChanges, OneRecordPerNodeInFirstTouchOrder) {
    Scene s;
    // Created in the order a, b but touched in the order b, a, so the test can tell first-touch
    // order from creation order.
    NodeId a = s.create("A"), b = s.create("B");
    s.addLabel(b);
    s.addImage(b);
    s.drainChanges();
    s.setText(b, "1");
    s.setActive(a, false);
    s.setSprite(b, "s");
    // Touching b a second time must neither add a record nor move the existing one behind a's.
    s.setText(b, "2");
    auto records = s.drainChanges();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, b);
    EXPECT_EQ(records[0].bits, kChangedLabel | kChangedImage);
    EXPECT_EQ(records[1].id, a);
    EXPECT_EQ(records[1].bits, kChangedActive);
    EXPECT_FALSE(s.hasChanges());
}

TEST(SceneChanges, NodesCreatedAndRemovedInOneFrameAreDropped) {
    Scene s;
    NodeId kept = s.create("Kept");
    NodeId old = s.create("Old");
    NodeId oldChild = s.create("OldChild", old);
    s.drainChanges();

    // Created after the drain and removed before the next one: a reader of the records has not
    // heard of this pair, so neither its creation nor its removal may appear. The two old nodes
    // were already reported, so their removals must be.
    NodeId flash = s.create("Flash", kept);
    s.create("FlashChild", flash);
    s.remove(flash);
    s.remove(old);
    auto records = s.drainChanges();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, old);
    EXPECT_TRUE(records[0].bits & kChangedRemoved);
    // Removing a parent takes its subtree along, and the child gets a record of its own, after the
    // parent's.
    EXPECT_EQ(records[1].id, oldChild);
    EXPECT_TRUE(records[1].bits & kChangedRemoved);
    EXPECT_FALSE(s.alive(old));
    EXPECT_FALSE(s.alive(oldChild));
    EXPECT_EQ(s.nodeCount(), 1u);
    EXPECT_TRUE(s.children(kept).empty());
    EXPECT_FALSE(s.find("OldChild").valid());
}

TEST(SceneIds, RemovedSlotsAreReusedOnlyAfterTheDrainAndOldIdsStayDead) {
    Scene s;
    NodeId a = s.create("A");
    s.drainChanges();
    s.remove(a);
    NodeId b = s.create("B");
    EXPECT_NE(b.index, a.index);  // same frame: the change list must not see two nodes in one slot

    s.drainChanges();
    NodeId c = s.create("C");
    // The drain has freed the slot, so c takes a's index under a new generation. That generation
    // is what lets the stale id be told apart from the new node.
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);
    EXPECT_FALSE(s.alive(a));
    EXPECT_TRUE(s.alive(c));
    s.remove(a);  // a stale id must not reach the slot's new node
    EXPECT_TRUE(s.alive(c));
    // b is listed before c although c took over a's older slot, so the order does not follow the
    // slot numbers.
    EXPECT_EQ(s.allNodes(), (std::vector<NodeId>{b, c}));
}

TEST(SceneTemplates, InstantiateDeepCopiesIndependentlyOfTheTemplate) {
    Scene s;
    NodeId list = s.create("List");
    s.drainChanges();
    NodeId templ = s.createTemplate("Item");
    s.setActive(templ, false);
    s.addScroll(templ);
    s.setRenderData(templ, R"({"look":"card"})");
    NodeId body = s.create("Body", templ);
    s.addLabel(body, {.text = "hello"});
    s.addTransform(body, {.position = {1, 2, 3}});
    // A reference from one template node to another. The copy has to point at its own body, or
    // scrolling the copy would address the template's node.
    s.setScrollContent(templ, body);
    EXPECT_FALSE(s.hasChanges());  // templates are never drawn
    EXPECT_FALSE(s.find("Item").valid());
    EXPECT_FALSE(s.find("Body").valid());
    EXPECT_EQ(s.findTemplate("Item"), templ);
    // Lookup by template name finds the root of a template, not a node inside it.
    EXPECT_FALSE(s.findTemplate("Body").valid());

    NodeId copy = s.instantiate(templ, list);
    ASSERT_TRUE(s.alive(copy));
    EXPECT_FALSE(s.isTemplate(copy));
    // The copy takes over the template's inactive flag, so whoever instantiates it has to switch
    // it on.
    EXPECT_FALSE(s.activeSelf(copy));
    EXPECT_EQ(s.renderData(copy), R"({"look":"card"})");
    ASSERT_EQ(s.children(copy).size(), 1u);
    NodeId copyBody = s.children(copy)[0];
    EXPECT_EQ(s.find("Body"), copyBody);
    EXPECT_EQ(s.scroll(copy)->content, copyBody);  // its own copy, not the template's
    EXPECT_EQ(s.label(copyBody)->text, "hello");

    s.setText(copyBody, "changed");
    s.setLocalPosition(copyBody, {0, 0, 0});
    EXPECT_EQ(s.label(body)->text, "hello");
    EXPECT_EQ(s.localPosition(body), (Vec3{1, 2, 3}));

    // The edits made to the copied body after instantiation merge into its creation record, which
    // leaves two records, parent first.
    auto records = s.drainChanges();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, copy);
    EXPECT_EQ(records[1].id, copyBody);
    for (const auto& r : records) EXPECT_TRUE(r.bits & kChangedCreated);
    // From the root, subtree includes the templates as well, unlike the lookups by name above.
    EXPECT_EQ(s.subtree({}).size(), 5u);  // list, copy, copy body, template, template body
    EXPECT_EQ(s.subtree(templ), (std::vector<NodeId>{templ, body}));
}

TEST(SceneStructure, SetParentPlacesAtTheSiblingIndexAndActivityFollowsAncestors) {
    Scene s;
    NodeId p = s.create("P"), q = s.create("Q");
    NodeId a = s.create("A", p), b = s.create("B", p), c = s.create("C", p);
    s.drainChanges();

    s.setParent(c, p, 0);
    EXPECT_EQ(s.children(p), (std::vector<NodeId>{c, a, b}));
    s.setParent(c, p, 99);  // clamped to the end
    EXPECT_EQ(s.children(p), (std::vector<NodeId>{a, b, c}));
    s.drainChanges();
    // An index of -1 means the end of the list. Since c is already there, nothing is recorded.
    s.setParent(c, p, -1);  // already last
    EXPECT_FALSE(s.hasChanges());

    // Index 5 in an empty list is clamped to 0. Leaving p closes the gap behind b, so c moves from
    // index 2 to 1.
    s.setParent(b, q, 5);
    EXPECT_EQ(s.parent(b), q);
    EXPECT_EQ(s.siblingIndex(b), 0);
    EXPECT_EQ(s.siblingIndex(c), 1);
    // An empty id as the parent stands for the list of roots.
    s.setParent(q, {}, 0);
    EXPECT_EQ(s.children({}), (std::vector<NodeId>{q, p}));

    s.setActive(q, false);
    // Switching off an ancestor leaves the node's own flag alone; only the hierarchy query walks
    // up through the parents.
    EXPECT_TRUE(s.activeSelf(b));
    EXPECT_FALSE(s.activeInHierarchy(b));
    EXPECT_TRUE(s.activeInHierarchy(a));
    // A mask of 0 asks for nothing and is met by a node without parts. With several bits set, the
    // node must have them all, as the last check shows.
    EXPECT_TRUE(nodeHasParts(s, a, 0));
    EXPECT_FALSE(nodeHasParts(s, a, kChangedLabel));
    s.addLabel(a);
    EXPECT_TRUE(nodeHasParts(s, a, kChangedLabel));
    EXPECT_FALSE(nodeHasParts(s, a, kChangedLabel | kChangedButton));
}

#ifndef NDEBUG
// The messages come from checks tested in debug builds alone, hence the NDEBUG guard. Each
// EXPECT_DEATH runs its statement in a child process, so this scene stays unchanged from one line
// to the next.
TEST(SceneMisuseDeathTest, SettingAMissingPartOrMakingACycleNamesTheMistake) {
    Scene s;
    NodeId n = s.create("Plain");
    NodeId child = s.create("Child", n);
    EXPECT_DEATH(s.setText(n, "x"), "setText: the node has no label part \\(node 'Plain'\\)");
    EXPECT_DEATH(s.setLocalPosition(n, {1, 0, 0}), "no transform part");
    EXPECT_DEATH(s.setParent(n, child), "inside the node's own subtree");
}
#endif

TEST(SceneJson, RecordsCarryTheRendererMessageShapes) {
    Scene s;
    NodeId root = s.create("Canvas");
    NodeId money = s.create("Money_Text", root);
    s.addLabel(money, {"600", 40});
    s.setRenderData(money, R"({"style":"money"})");
    NodeId tap = s.create("Tap", root);
    s.addButton(tap, {.click = "TapVoid"});
    s.addTransform(tap, {.scale = {9.3f, 1, 1}});

    json created = changeJson(s, s.drainChanges());
    // The ids are slot indices, counted from 0, and the parent is given as such an index. Key
    // order does not matter, because JSON objects compare by content.
    EXPECT_EQ(created, json::parse(R"([
        {"id":0,"gen":0,"created":true,"name":"Canvas","parent":null,"sibling":0,"active":true,"render":null},
        {"id":1,"gen":0,"created":true,"name":"Money_Text","parent":0,"sibling":0,"active":true,"render":{"style":"money"},
         "label":{"text":"600","fontSize":40}},
        {"id":2,"gen":0,"created":true,"name":"Tap","parent":0,"sibling":1,"active":true,"render":null,
         "button":{"interactable":true,"enabled":true,"click":"TapVoid","arg":null},
         "transform":{"position":[0,0,0],"quaternion":[0,0,0,1],"scale":[9.3,1,1]}}
    ])"))
        << created.dump();
    // Checks the printed text too: a float widened straight to double would print as
    // 9.300000190734863.
    EXPECT_NE(created.dump().find("9.3,"), std::string::npos) << created.dump();

    // This edit leaves no trace in the update, because the node is removed before the drain and
    // its record shrinks to the removal.
    s.setText(money, "601");
    s.setActive(tap, false);
    s.setParent(tap, root, 0);
    s.remove(money);
    NodeId late = s.create("Late");  // created after the node moved under it below
    // The node was touched before its new parent existed, yet the expected output lists the parent
    // first, so a renderer can attach the child on arrival. Only the final place is reported, not
    // the stop at index 0 of the canvas.
    s.setParent(tap, late);
    json update = changeJson(s, s.drainChanges());
    EXPECT_EQ(update, json::parse(R"([
        {"id":1,"gen":0,"removed":true},
        {"id":3,"gen":0,"created":true,"name":"Late","parent":null,"sibling":1,"active":true,"render":null},
        {"id":2,"gen":0,"active":false,"parent":3,"sibling":0}
    ])"))
        << update.dump();

    // The full scene lists parents before children as well: slot 3 comes ahead of slot 2, which
    // now lies under it.
    json full = fullSceneJson(s);
    ASSERT_EQ(full.size(), 3u);
    EXPECT_EQ(full[0]["name"], "Canvas");
    EXPECT_EQ(full[1]["name"], "Late");
    EXPECT_EQ(full[2]["name"], "Tap");
    EXPECT_EQ(full[2]["active"], false);
    EXPECT_TRUE(full[2].contains("button"));
}

}  // namespace
}  // namespace th

namespace th {
namespace {

TEST(SceneIds, SlotLookupFindsOnlyTheLiveNonTemplateNode) {
    Scene s;
    NodeId a = s.create("a");
    NodeId t = s.createTemplate("t");
    EXPECT_EQ(s.idAt(a.index), a);
    // A template occupies a slot like other nodes, but looking up that slot yields an invalid id,
    // as does an index past the end.
    EXPECT_FALSE(s.idAt(t.index).valid());
    EXPECT_FALSE(s.idAt(9999).valid());
    s.remove(a);
    // Holds before the drain too, while the slot is still waiting to be reused.
    EXPECT_FALSE(s.idAt(a.index).valid());
}

}  // namespace
}  // namespace th
