// Binding the controller to the content: every way a content author can get it wrong fails the
// load with a message that names the file or section, the node and the member.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "construction/spawn_sc.hpp"
#include "platform/misuse.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using nlohmann::json;

// The node named `name` anywhere in a node list, or nullptr.
json* findNode(json& list, const std::string& name) {
    // Depth first, a node before its children, so with a repeated name the first in document order
    // wins. The pointer aims into the list itself: writes through it edit the document, and it
    // holds only until that list grows or shrinks.
    for (json& n : list) {
        // A node without a name reads as an empty string here, so it is passed over instead of
        // throwing.
        if (n.value("name", "") == name) return &n;
        if (auto c = n.find("children"); c != n.end())
            if (json* found = findNode(*c, name)) return found;
    }
    return nullptr;
}

// Erases the node named `name` from a node list; true when it was there.
bool eraseNode(json& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].value("name", "") == name) {
            // The children go with the node. Returning at once matters: erasing shifts the later
            // elements, and only the first match is meant to go.
            list.erase(i);
            return true;
        }
        // The end check must come first, since a leaf has no list to dereference. A hit deeper
        // down stops the search at every level above it.
        if (auto c = list[i].find("children"); c != list[i].end() && eraseNode(*c, name)) return true;
    }
    return false;
}

// Runs one load of the small content with `edit` applied and gives the outcome as text: "created",
// or the error. The content is read from disk on each call, so one row's damage cannot leak into
// the next. The "unreadable: " prefix keeps a failed read apart from an error of App::create.
std::string createError(const std::function<void(json&)>& edit) {
    Content content;
    std::string error;
    if (!readContent(test::contentDir("small"), content, error)) return "unreadable: " + error;
    edit(content.doc);
    // Declared before the app so that it is destroyed after it.
    QuietPlatform quiet;
    std::unique_ptr<App> app = App::create(content, quiet.platform(), error);
    return app ? "created" : error;
}

// The [] operator of a mutable json creates what is absent, so a wrong key or an index past the
// end would quietly add to the document instead of failing. The rows use indexes 0 to 2.
json& group(json& doc, int i) { return doc["groups"]["Build_1_Class_Box"][i]; }
json& node(json& doc, const std::string& name) {
    // Throwing on an absent node points at the fixture itself; otherwise a renamed node would show
    // up only as a puzzling message mismatch.
    json* n = findNode(doc["nodes"], name);
    if (!n) throw std::runtime_error("the fixture has no node " + name);
    return *n;
}

// Each row makes one mistake in otherwise good content and compares the whole message, so the
// wording, the path and the index are all part of what is checked. The first row edits nothing: it
// shows that the fixture loads by itself, so the errors of the other rows come from their edits.
TEST(Binder, EveryContentMistakeFailsTheLoadNamingWhereItIs) {
    struct Row {
        const char* what;
        std::function<void(json&)> edit;
        // The full text expected from createError, which is "created" for a load that succeeds.
        const char* message;
    };
    // The index in a message is the zero-based one given to group(). Range and type share one
    // message: 3000000000 is an integer but lies above 2147483647, the 32-bit maximum, so it is
    // refused just like the string "100".
    const Row kRows[] = {
        {"the content as shipped", [](json&) {}, "created"},
        // A controller handle binds to the node of its own name.
        {"missing node", [](json& d) { eraseNode(d["nodes"], "Money_Text"); },
         "content: MainScript.Money_Text: no node named 'Money_Text'"},
        {"wrong part", [](json& d) { node(d, "Money_Text").erase("label"); },
         "content: MainScript.Money_Text: node 'Money_Text' is not a label"},
        {"ambiguous name",
         [](json& d) {
             // The added node is a proper label, so the repeated name is the only thing wrong. The
             // fixture's own node and this one make the 2 in the message.
             d["nodes"].push_back({{"name", "Money_Text"}, {"label", {{"text", "0"}}}});
         },
         "content: MainScript.Money_Text: node name 'Money_Text' is used by 2 nodes; it must be unique"},
        // Records name their nodes.
        {"record: missing node", [](json& d) { group(d, 1)["Cost_Text"] = "Cost_Txt_1_1"; },
         "content house1.json: groups.Build_1_Class_Box[1]: Cost_Text: no node named 'Cost_Txt_1_1'"},
        {"record: wrong part", [](json& d) { group(d, 1)["Cost_Text"] = "ButtonPanel_1_1"; },
         "content house1.json: groups.Build_1_Class_Box[1]: Cost_Text: node 'ButtonPanel_1_1' is not a label"},
        {"record: missing child", [](json& d) { group(d, 0)["BuildObjectBox"][0] = "House1/G0/P9"; },
         "content house1.json: groups.Build_1_Class_Box[0]: BuildObjectBox[0]: node 'G0' has no child named 'P9'"},
        {"record: member absent", [](json& d) { group(d, 2).erase("Slider_Text"); },
         "content house1.json: groups.Build_1_Class_Box[2]: missing member 'Slider_Text' (the name of a label node)"},
        {"record: unknown member", [](json& d) { group(d, 0)["Costt"] = 100; },
         "content house1.json: groups.Build_1_Class_Box[0]: unknown member 'Costt'"},
        {"record: wrong type", [](json& d) { group(d, 0)["Cost"] = "100"; },
         "content house1.json: groups.Build_1_Class_Box[0]: Cost must be a 32-bit integer"},
        {"record: out of range", [](json& d) { group(d, 0)["Cost"] = 3000000000LL; },
         "content house1.json: groups.Build_1_Class_Box[0]: Cost must be a 32-bit integer"},
        {"button record: unknown member", [](json& d) { group(d, 0)["Buy_Button"]["Indx"] = 0; },
         "content house1.json: groups.Build_1_Class_Box[0].Buy_Button: unknown member 'Indx'"},
        // Components, effect presets, arrays and settings are checked member by member.
        {"component: unknown member", [](json& d) { d["components"]["Cam_SC"]["Sped"] = 1; },
         "content scene.json: components.Cam_SC: unknown member 'Sped'"},
        {"component: wrong part", [](json& d) { d["components"]["Cam_SC"]["MainCamera"] = "Money_Text"; },
         "content scene.json: components.Cam_SC: MainCamera: node 'Money_Text' is not a transform"},
        {"unknown component", [](json& d) { d["components"]["Cam_Sc"] = json::object(); },
         "content scene.json: components: unknown member 'Cam_Sc'"},
        {"effect preset: unknown member",
         [](json& d) {
             // Assigns a whole object, so the misspelt member is the only one in the preset and
             // the only one that can be reported.
             d["components"]["SpawnSC"] = {{"Yvisot", 4}};
         },
         "content scene.json: components.SpawnSC: unknown member 'Yvisot'"},
        {"effect preset: wrong type",
         [](json& d) {
             // Here the member name is a known one and only its value is wrong, so the message
             // moves from "unknown member" to the type, with the member at the end of the path.
             d["components"]["SpawnSizeSC"] = {{"Speed", "fast"}};
         },
         "content scene.json: components.SpawnSizeSC.Speed must be a number"},
        {"array: missing", [](json& d) { d["arrays"].erase("House_Box"); },
         "content scene.json: arrays: missing member 'House_Box' (node names for MainScript.House_Box)"},
        {"array: missing node", [](json& d) { d["arrays"]["House_Box"][1] = "House3"; },
         "content scene.json: arrays.House_Box[1]: no node named 'House3'"},
        {"array: unknown member", [](json& d) { d["arrays"]["House_Boxes"] = json::array(); },
         "content scene.json: arrays: unknown member 'House_Boxes'"},
        {"setting: unknown member", [](json& d) { d["settings"]["Zvk"] = 0; },
         "content scene.json: settings: unknown member 'Zvk'"},
        {"setting: a field that is not a setting", [](json& d) { d["settings"]["Money"] = 1e9; },
         "content scene.json: settings: unknown member 'Money'"},
        {"setting: wrong type", [](json& d) { d["settings"]["Zvuk"] = "on"; },
         "content scene.json: settings.Zvuk must be a 32-bit integer"},
        {"setting: bad fixed step", [](json& d) { d["settings"]["fixedStep"] = 0; },
         "content scene.json: settings.fixedStep must be a positive number of seconds"},
        // Buttons name an operation of the operation table, with an argument where it takes one.
        {"unknown operation", [](json& d) { node(d, "AgreementYesButton")["button"]["click"] = "AgreementYess"; },
         "content ui.json: button 'AgreementYesButton' calls unknown operation 'AgreementYess'"},
        {"argument given", [](json& d) { node(d, "AgreementYesButton")["button"]["arg"] = 1; },
         "content ui.json: button 'AgreementYesButton': operation 'AgreementYes' takes no argument"},
        {"argument missing",
         [](json& d) { node(d, "AgreementYesButton")["button"]["click"] = "House_1_Build_Standart"; },
         "content ui.json: button 'AgreementYesButton': operation 'House_1_Build_Standart' takes an int argument "
         "(\"arg\")"},
    };
    // EXPECT rather than ASSERT, so a mismatch in one row does not hide the rows after it.
    for (const Row& r : kRows) EXPECT_EQ(createError(r.edit), r.message) << r.what;
}

// The counterpart of the failing rows: good settings, two strings and a number, must end up in the
// game's fields. They are read right after the load, before any frame has run.
TEST(Binder, SettingsReachTheirFields) {
    Content content;
    std::string error;
    ASSERT_TRUE(readContent(test::contentDir("small"), content, error)) << error;
    content.doc["settings"]["Language"] = "ru";
    // A quarter is exact in binary, so the double from the document and the float field can be
    // compared for equality.
    content.doc["settings"]["MusicVolume"] = 0.25;
    content.doc["settings"]["AppUrlIos"] = "https://example.invalid/ios";
    test::TestGame t;  // for the platform pieces only
    Platform p = t.app->platform();
    // This second app runs on the services of t's app, so t has to outlive it; being declared
    // earlier, t is destroyed later.
    std::unique_ptr<App> app = App::create(content, p, error);
    ASSERT_TRUE(app) << error;
    EXPECT_EQ(app->game().Language, "ru");
    EXPECT_EQ(app->game().MusicVolume, 0.25f);
    EXPECT_EQ(app->game().AppUrlIos, "https://example.invalid/ios");
}

// A handle used before it is bound, or after its node went, reports the field by name (and the
// call returns safely) instead of reaching through a null scene.
std::vector<std::string> g_reports;
// The message is a view that may not outlast the call, so it is copied into a string.
void recordMisuse(std::string_view message) { g_reports.emplace_back(message); }

// The rows share one game and their removals add up, so each row needs a field that no earlier row
// has taken away.
TEST(Binder, AHandleThatCannotBeUsedReportsItsField) {
    test::TestGame t({}, test::contentDir("small"));
    ASSERT_TRUE(t.app);
    MainScript& g = t.g();
    // The handler is global, so the old one is kept and put back at the end. Do not add an ASSERT
    // in between: it would return early and leave recordMisuse installed for later tests.
    MisuseHandler previous = setMisuseHandler(recordMisuse);
    struct Row {
        const char* what;
        std::function<void()> use;
        const char* report;
    };
    // The lambdas capture by reference and act only when the loop calls them, so the nodes
    // disappear row by row, not while the table is built.
    const Row kRows[] = {
        {"set at run time, not yet", [&] { g.Spawner.setActive(false); },
         "MainScript.Spawner used before it was bound (setActive)"},
        {"a node removed",
         [&] {
             // The handle was bound and still has its id once the node is gone, which is why the
             // report says "after its node was removed" and not "before it was bound".
             t.scene().remove(g.Nehvatka_Text.id());
             g.Nehvatka_Text.setText("x");
         },
         "MainScript.Nehvatka_Text used after its node was removed (setText)"},
        {"a record's handle",
         [&] {
             // Reads are reported as well as writes; the cast only discards the returned text.
             t.scene().remove(g.Build_1_Class_Box[1].Cost_Text.id());
             (void)g.Build_1_Class_Box[1].Cost_Text.text();
         },
         "MainScript.Build_1_Class_Box[1].Cost_Text used after its node was removed (text)"},
        {"a button record's handle",
         [&] {
             // Only the image goes and the button record stays, so the path in the report runs
             // through the group, the button and the image.
             t.scene().remove(g.Build_1_Class_Box[0].Buy_Button->MainImage.id());
             g.Build_1_Class_Box[0].Buy_Button->MainImage.setSprite("x");
         },
         "MainScript.Build_1_Class_Box[0].Buy_Button.MainImage used after its node was removed (setSprite)"},
        {"an array element",
         [&] {
             t.scene().remove(g.UpgradeTextBox[2].id());
             (void)g.UpgradeTextBox[2].fontSize();
         },
         "MainScript.UpgradeTextBox[2] used after its node was removed (fontSize)"},
        {"a copy keeps the name",
         [&] {
             // The report must give the field the handle came from, not the local variable. Both
             // handles mean the same node, so this removal also takes away the label that the
             // income tick writes in the last part of the test.
             LabelRef copy = g.Money_Text;
             t.scene().remove(copy.id());
             copy.setText("1");
         },
         "MainScript.Money_Text used after its node was removed (setText)"},
        {"a handle of no field", [] { (void)LabelRef().text(); }, "a view handle used before it was bound (text)"},
    };
    for (const Row& r : kRows) {
        g_reports.clear();
        r.use();
        // Comparing the whole list catches a missing report and also a second one for the same
        // use.
        EXPECT_EQ(g_reports, std::vector<std::string>{r.report}) << r.what;
    }
    // The game goes on: the next frames write to the removed labels without a crash.
    g_reports.clear();
    t.startPlaying();
    // Two seconds are enough for an income tick, which pays once per second.
    t.advance(2);
    EXPECT_FALSE(g_reports.empty()) << "the income tick writes Money_Text, which is gone";
    // Any other kind of report, such as a handle used before it was bound, fails here.
    for (const std::string& m : g_reports) EXPECT_NE(m.find("used after its node was removed"), std::string::npos) << m;
    setMisuseHandler(previous);
}

}  // namespace
}  // namespace th
