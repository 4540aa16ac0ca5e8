// The hosts' queries over the controller's fields, as JSON text: numbers, texts, node names for
// handles, objects for records and components.
#include <array>

#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "core/binder.hpp"
#include "core/main_script.hpp"
#include "platform/scene_json.hpp"

namespace th {

namespace {

using nlohmann::json;
using namespace binding;

struct JsonWriter {
    json out = json::object();

    template <class T>
    static json value(const T& f) {
        if constexpr (kIsRef<T>) {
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
    FieldFinder f{name, std::nullopt, {}};
    game_->reflect(f);
    if (f.node.valid()) return f.node;
    NodeResolver nodes(scene_);
    std::string why;
    return nodes.resolve(name, why);
}

}  // namespace th
