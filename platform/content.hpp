#pragma once
// Scene content: the scene as data. A content directory holds `scene.json`, which may list
// further files under "include"; their "nodes" and "templates" arrays are concatenated and
// every other top-level member is merged (later files win on scalars, objects merge).
//
// Node form (every member optional except "name"):
//   { "name": "Money_Text", "active": true,
//     "label": {"text": "600", "fontSize": 40},
//     "button": {"click": "TapVoid", "arg": 1, "interactable": true, "enabled": true},
//     "slider": {"value": 0, "max": 50}, "image": {"sprite": "btn_green"},
//     "animator": {"Active": false}, "sound": {"clip": "tap", "volume": 1},
//     "transform": {"position": [0,0,0], "euler": [0,0,0], "scale": [1,1,1]},
//     "rect": {"position": [0,0,0], "scale": [1,1,1]},
//     "scroll": {"content": "NodeName", "scrolling": true},
//     "render": {...anything the renderer reads...},
//     "children": [ ...nodes... ] }
// Transform positions are local to the parent. Names need not be unique, but everything the
// game binds by name must be.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.hpp"

namespace th {

struct Content {
    std::string dir;
    nlohmann::json doc;  // the merged document
    // Which file gave each member of the top-level objects ("settings.Zvuk" -> "scene.json"),
    // so errors found after merging can still name the file to edit.
    std::map<std::string, std::string, std::less<>> origins;
    // Content read from a pack (platform/content_pack.hpp): its node trees, which buildScene
    // creates instead of the document's "nodes" and "templates". Empty for JSON content.
    std::string packedNodes;
    // The file that gave `section`.`member` (the last one, when several did).
    std::string fileOf(std::string_view section, std::string_view member) const;
};

// Reads the content directory; on failure returns false with a message naming file and problem.
bool readContent(const std::string& dir, Content& out, std::string& error);
// Reads content from one JSON text (includes are not followed).
bool parseContent(std::string_view text, Content& out, std::string& error);
// Creates every node and template of the document in the scene. Scroll contents are resolved
// by name after all nodes exist. Fails with a message naming the node and the problem.
bool buildScene(const Content& content, Scene& scene, std::string& error);

// A node's state as JSON (every part it has), for the hosts' queries:
// {"node":"Money_Text","active":true,"activeInHierarchy":true,"text":"600","fontSize":40,...}
nlohmann::json nodeState(const Scene& scene, NodeId id);

}  // namespace th
