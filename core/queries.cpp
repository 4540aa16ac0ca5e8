// The hosts' queries over the controller's fields, as JSON text: numbers, texts, node names for
// handles, objects for records and components.
#include <array>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "core/binder.hpp"
#include "core/main_script.hpp"
#include "platform/scene_json.hpp"

namespace th {

namespace {

using nlohmann::json;
using namespace binding;

// How many live nodes bear each name.
std::map<std::string, int, std::less<>> nameCounts(const Scene& scene) {
    std::map<std::string, int, std::less<>> counts;
    for (NodeId id : scene.allNodes()) ++counts[scene.name(id)];
    return counts;
}

// The node's name, preceded by its ancestors' up to the nearest one whose name is unique: the
// shortest path the hosts resolve to it ("House1/G0"; a unique name stands alone).
std::string nodePath(const Scene& scene, NodeId id, const std::map<std::string, int, std::less<>>& counts) {
    std::string path = scene.name(id);
    for (NodeId at = id; at.valid();) {
        auto c = counts.find(scene.name(at));
        if (c != counts.end() && c->second == 1) break;
        at = scene.parent(at);
        if (at.valid()) path = scene.name(at) + "/" + path;
    }
    return path;
}

struct JsonWriter {
    json out = json::object();

    template <class T>
    static json value(const T& f) {
        if constexpr (IsOptional<T>::value) {
            // A spawned node (a floating label): named by its path, since its copies share a name.
            if (!f || !f->bound()) return json(nullptr);
            return json(nodePath(f->scene(), f->id(), nameCounts(f->scene())));
        } else if constexpr (kIsRef<T>) {
            return f.bound() ? json(f.name()) : json(nullptr);
        } else if constexpr (std::is_same_v<T, float>) {
            return jsonNumber(f);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            return jsonVec(f);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return json(f);
        } else if constexpr (IsVector<T>::value || std::is_same_v<T, DailyRewardArray>) {
            json a = json::array();
            for (const auto& e : f) a.push_back(value(e));
            return a;
        } else if constexpr (IsUniquePtr<T>::value) {
            if (!f) return json(nullptr);
            JsonWriter w;
            w.out["node"] = value(f->node);
            const_cast<typename IsUniquePtr<T>::Elem&>(*f).reflect(w);
            return w.out;
        } else if constexpr (HasReflect<T>::value) {
            JsonWriter w;
            const_cast<T&>(f).reflect(w);
            return w.out;
        } else {
            return json(nullptr);
        }
    }

    template <class T>
    void operator()(const char* name, T& f) {
        out[name] = value(f);
    }
};

// Finds one field by name.
struct FieldFinder {
    std::string_view want;
    std::optional<json> found;
    NodeId node;
    template <class T>
    void operator()(const char* name, T& f) {
        if (found || want != name) return;
        found = JsonWriter::value(f);
        if constexpr (kIsRef<T>) node = f.id();
    }
};

// Texts that are not valid UTF-8 are replaced rather than thrown on: no exception may reach a host.
std::string text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::optional<std::string> App::field(std::string_view name) const {
    FieldFinder f{name, std::nullopt, {}};
    game_->reflect(f);
    if (!f.found) return std::nullopt;
    return text(*f.found);
}

std::string App::allFields() const {
    JsonWriter w;
    game_->reflect(w);
    return text(w.out);
}

NodeId App::resolveNode(std::string_view name) const {
    std::string why;
    return resolveNode(name, why);
}

NodeId App::resolveNode(std::string_view name, std::string& why) const {
    FieldFinder f{name, std::nullopt, {}};
    game_->reflect(f);
    if (f.node.valid()) return f.node;
    NodeResolver nodes(scene_);
    NodeId id = nodes.resolve(name, why);
    if (id.valid()) return id;
    const std::string first(name.substr(0, name.find('/')));
    const auto counts = nameCounts(scene_);
    auto c = counts.find(first);
    if (c == counts.end()) {
        why = "unknown node '" + std::string(name) + "'";
    } else if (c->second > 1) {
        // Listed in creation order, as many as a line can carry.
        std::string paths;
        int listed = 0;
        for (NodeId n : scene_.allNodes()) {
            if (scene_.name(n) != first) continue;
            if (++listed > 4) {
                paths += ", ...";
                break;
            }
            paths += (listed > 1 ? ", " : "") + nodePath(scene_, n, counts);
        }
        why = "node name '" + first + "' is ambiguous: " + std::to_string(c->second) +
              " nodes have it; name one by its path (" + paths + ")";
    } else {
        why = "unknown node '" + std::string(name) + "': " + why;
    }
    return {};
}

}  // namespace th
