#pragma once
// The change list as people and tests read it: the records the renderer receives in binary
// (scene_wire.hpp), one JSON array per drain, plus a full snapshot.
//
// Each element of the array is one node, addressed by its slot index (unique within a message)
// and the slot's generation:
//   {"id":3,"gen":0,"removed":true}
//   {"id":3,"gen":0,"created":true,"name":"Money_Text","parent":1|null,"sibling":0,"active":true,
//    "render":{...}|null, ...every part the node has...}
//   {"id":3,"gen":0, ...only what changed: "active", "parent"+"sibling", or a part...}
// Parts: "label":{"text","fontSize"}, "button":{"interactable","enabled","click","arg"},
// "slider":{"value","max"}, "image":{"sprite"}, "animator":{flag:bool...},
// "transform":{"position":[x,y,z],"quaternion":[x,y,z,w],"scale":[x,y,z]} (all local),
// "rect":{"position","scale"}, "scroll":{"content":id|null,"scrolling"},
// "sound":{"clip","volume","plays"} (a higher "plays" than last seen means play again).
// A node's record follows its new parent's creation record; "sibling" is the index among the
// parent's children at the end of the frame. A scroll content may be created later in the same
// message, so resolve those ids after applying the whole message.
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.hpp"

namespace th {

nlohmann::json changeJson(const Scene& scene, const std::vector<ChangeRecord>& records);
// Every alive non-template node as a creation record, parents before children.
nlohmann::json fullSceneJson(const Scene& scene);

// A float as JSON with the shortest decimal that reads back to the same float (9.3f -> 9.3),
// integral values as integers.
nlohmann::json jsonNumber(float v);
nlohmann::json jsonVec(Vec3 v);

}  // namespace th
