/*
 * Checks the way from JSON content to a built scene: reading and merging the files, building the
 * nodes with their parts, and reporting what is wrong. Content is first read or parsed and then
 * built, and either step can refuse it, so the error tests run both and look at the one message
 * they share. Good content is judged through the JSON state of single nodes, compared as a whole
 * so that an extra or missing member fails too. Files for the include errors are written to a
 * temporary folder.
 */
#include "platform/content.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "platform/scene_json.hpp"
#include "support/temp_dir.hpp"

namespace th {
namespace {

using nlohmann::json;

const std::string kMini = std::string(TH_SOURCE_DIR) + "/tests/fixtures/mini";

// The fixture content and its scene, built anew for each object. The constructor uses EXPECT
// because the fatal ASSERT macros return from the function and can't be used in a constructor; a
// failed load is reported and the test goes on.
struct Loaded {
    Content content;
    Scene scene;
    Loaded() {
        std::string error;
        EXPECT_TRUE(readContent(kMini, content, error)) << error;
        EXPECT_TRUE(buildScene(content, scene, error)) << error;
    }
    // An unknown name is reported with the name itself, as the state alone wouldn't tell which
    // lookup failed.
    json state(const char* name) {
        NodeId id = scene.find(name);
        EXPECT_TRUE(id.valid()) << name;
        return nodeState(scene, id);
    }
};

// Exact comparison, except that the named members hold computed vectors checked to a tolerance.
void expectState(const json& got, json want, std::initializer_list<const char*> approx = {}) {
    // Works on copies: the members named in `approx` are checked here as three numbers each, then
    // removed from both sides, so that the rest can be compared exactly.
    json exact = got;
    for (const char* key : approx) {
        // Ends only this helper, not the test that called it.
        ASSERT_TRUE(got.contains(key)) << key << " missing from " << got.dump();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[key][i].get<double>(), want[key][i].get<double>(), 1e-3) << key << " in " << got.dump();
        }
        exact.erase(key);
        want.erase(key);
    }
    EXPECT_EQ(exact, want) << exact.dump();
}

TEST(Content, FixtureLoadsWithIncludesMergedAndEveryPartBuilt) {
    Loaded l;
    const json& doc = l.content.doc;
    EXPECT_EQ(doc["settings"], json::parse(R"({"startMoney":600,"adKey":"demo",
        "links":{"store":"https://example.invalid/b","help":"h"}})"));
    ASSERT_TRUE(doc["nodes"].is_array());
    ASSERT_EQ(doc["nodes"].size(), 3u);
    EXPECT_EQ(doc["nodes"][2]["name"], "Shop_Scroll");

    expectState(
        l.state("Money_Text"),
        json::parse(R"({"node":"Money_Text","active":true,"activeInHierarchy":true,"text":"600","fontSize":40})"));
    expectState(l.state("Tap_Button"), json::parse(R"({"node":"Tap_Button","active":true,"activeInHierarchy":true,
        "interactable":true,"enabled":true,"click":"TapVoid","arg":1,"sprite":"btn_green",
        "clip":"tap","volume":0.8,"plays":0})"));
    expectState(l.state("Progress"),
                json::parse(R"({"node":"Progress","active":false,"activeInHierarchy":false,"value":9.3,"max":50})"));
    expectState(l.state("Canvas"), json::parse(R"({"node":"Canvas","active":true,"activeInHierarchy":true,
        "rectPosition":[0,0,0],"rectScale":[0.5,0.5,1]})"));
    // World position and rotation are computed, so they get the tolerance; the local position and
    // the scale must match exactly.
    expectState(l.state("Roof"), json::parse(R"({"node":"Roof","active":true,"activeInHierarchy":true,
        "animator":{"Active":true,"Built":false},
        "position":[12,2,0],"localPosition":[0,1,1],"rotation":[0,90,0],"scale":[1,1,1]})"),
                {"position", "rotation"});
    expectState(l.state("Shop_Scroll"), json::parse(R"({"node":"Shop_Scroll","active":true,"activeInHierarchy":true,
        "content":"Shop_Content","scrolling":true})"));
    // The float 9.3 widened to a double would print as 9.300000190734863, so this catches a value
    // that skipped the shortest form.
    EXPECT_EQ(l.state("Progress").dump().find("9.3000"), std::string::npos);

    EXPECT_EQ(l.scene.renderData(l.scene.find("Money_Text")), R"({"style":"money","z":2})");
    // The name occurs inside a template, and a plain search must not find it there; the template
    // has its own lookup.
    EXPECT_FALSE(l.scene.find("Item_Body").valid());
    NodeId templ = l.scene.findTemplate("Shop_Item");
    ASSERT_TRUE(templ.valid());
    NodeId item = l.scene.instantiate(templ, l.scene.find("Shop_Content"));
    EXPECT_EQ(l.scene.renderData(item), R"({"look":"card"})");
    expectState(nodeState(l.scene, item), json::parse(R"({"node":"Shop_Item","active":true,"activeInHierarchy":true,
        "content":"Item_Body","scrolling":false})"));
    // The scroll must point at the child made with this copy. A reference left on the template's
    // own child would have the same name and pass the check above.
    EXPECT_EQ(l.scene.scroll(item)->content, l.scene.children(item).at(0));
}

// Each expected text is a fragment searched for within the message, so a case can leave out the
// prefix or the parser's further details. A node without a name is identified by its path, as in
// P/children[0].
TEST(Content, ErrorsNameTheFileNodeAndProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    constexpr Case cases[] = {
        {R"({"nodes":[{"name":"A","lable":{}}]})", "content <text>: node 'A': unknown member 'lable'"},
        {R"({"nodes":[{"name":"A","label":{"fontsize":3}}]})", "node 'A': unknown member 'label.fontsize'"},
        {R"({"nodes":[{"name":"S","scroll":{"content":"Nope"}}]})", "node 'S': scroll content 'Nope' does not exist"},
        {R"({"nodes":[{"name":"A",}]})", "content <text>: bad JSON: parse error at line 1"},
        {R"({"nodes":[{"name":"P","children":[{"label":{}}]}]})", "node 'P/children[0]': needs a non-empty \"name\""},
        {R"({"nodes":[{"name":"A","button":{"arg":1.5}}]})", "node 'A': button.arg must be an integer"},
        {R"({"nodes":[{"name":"A","transform":{"position":[1,2]}}]})",
         "transform.position must be an array of 3 numbers"},
        {R"({"nodes":[{"name":"A","active":"yes"}]})", "node 'A': \"active\" must be a boolean"},
        {R"({"templates":[{"name":"T","animator":{"On":1}}]})", "node 'T': animator.On must be a boolean"},
        {R"({"nodes":{}})", "\"nodes\" must be an array"},
        {R"([1])", "must be a JSON object"},
    };
    for (const Case& c : cases) {
        Content content;
        Scene scene;
        std::string error;
        // Building is skipped when parsing fails, so the message of the first failing step is the
        // one checked.
        bool ok = parseContent(c.text, content, error) && buildScene(content, scene, error);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    }

    // Members the loader must let through: comments, private notes, renderer data, null content.
    Content content;
    Scene scene;
    std::string error;
    // The member `_x` passes here, while the plain `y` in the include test is refused: the leading
    // underscore makes the difference.
    ASSERT_TRUE(parseContent(R"({"nodes":[{"name":"A","comment":"c","_x":1,"render":{"k":[1]},
        "scroll":{"content":null}}]})",
                             content, error))
        << error;
    EXPECT_TRUE(buildScene(content, scene, error)) << error;
}

TEST(Content, IncludedFilesAreNamedInTheirErrors) {
    namespace fs = std::filesystem;
    const th::test::TempDir folder("th_content_include");
    const fs::path& dir = folder.path();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the content is read. Writing the same name again replaces the old text.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    write("good.json", R"({"nodes":[{"name":"G"}]})");
    write("bad.json", R"({"nodes":[{"name":"Typo","imgae":{}}]})");

    struct Case {
        const char* scene;
        const char* error;
    };
    // In the last case the scroll refers to G from the included file, which is valid, so the only
    // error is the one in X. It must name scene.json although that node is merged with nodes from
    // another file.
    constexpr Case cases[] = {
        {R"({"include":["good.json","bad.json"]})", "content bad.json: node 'Typo': unknown member 'imgae'"},
        {R"({"include":["missing.json"]})", "content missing.json: cannot read"},
        {R"({"include":["good.json"],"nodes":[{"name":"S","scroll":{"content":"G"}},{"name":"X","y":0}]})",
         "content scene.json: node 'X': unknown member 'y'"},
    };
    for (const Case& c : cases) {
        write("scene.json", c.scene);
        Content content;
        Scene scene;
        std::string error;
        bool ok = readContent(dir.string(), content, error) && buildScene(content, scene, error);
        EXPECT_FALSE(ok) << c.scene;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.scene << "\n  gave: " << error;
    }
    // A folder that doesn't exist must fail with a message as well.
    Content content;
    std::string error;
    EXPECT_FALSE(readContent((dir / "nowhere").string(), content, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(Content, FloatsPrintAsTheirShortestRoundTrip) {
    struct Case {
        float value;
        const char* text;
    };
    // A third as a float needs only 0.33333334 to read back the same, not the longer digits of its
    // double. Whole values print without a decimal point, so 40 isn't 40.0, and not a number
    // becomes null because JSON has no form for it.
    const Case cases[] = {
        {9.3f, "9.3"},
        {0.1f, "0.1"},
        {40.0f, "40"},
        {-0.5f, "-0.5"},
        {1.0f / 3, "0.33333334"},
        {0.0f, "0"},
        {16777216.0f, "16777216"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonNumber(c.value).dump(), c.text) << c.value;
}

}  // namespace
}  // namespace th
