#include "core/app.hpp"

#include <map>
#include <set>
#include <type_traits>

#include "core/main_script.hpp"
#include "core/operations.hpp"
#include "platform/scene_json.hpp"
#include "platform/view.hpp"

namespace th {

namespace {

using nlohmann::json;

template <class T>
constexpr bool kIsRef = std::is_base_of_v<NodeRef, T>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {
    using Elem = T;
};

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(&T::template reflect<int>)>> : std::true_type {};


// Resolves node names for binding. "A/B/c" walks from the node named A down through children,
// for pieces whose own names repeat between groups.
class NodeResolver {
public:
    explicit NodeResolver(const Scene& scene) : scene_(scene) {
        for (NodeId id : scene.allNodes()) {
            auto [it, fresh] = byName_.try_emplace(scene.name(id), id);
            if (!fresh) it->second = NodeId{};  // ambiguous
            ++counts_[scene.name(id)];
        }
    }

    NodeId resolve(std::string_view path, std::string& error) const {
        size_t slash = path.find('/');
        std::string first(path.substr(0, slash));
        auto it = byName_.find(first);
        if (it == byName_.end()) {
            error = "no node named '" + first + "'";
            return {};
        }
        if (!it->second.valid()) {
            error = "node name '" + first + "' is used by " + std::to_string(counts_.at(first)) + " nodes; it must be unique";
            return {};
        }
        NodeId at = it->second;
        while (slash != std::string_view::npos) {
            size_t next = path.find('/', slash + 1);
            std::string_view part = path.substr(slash + 1, next == std::string_view::npos ? std::string_view::npos : next - slash - 1);
            NodeId found;
            for (NodeId c : scene_.children(at))
                if (scene_.name(c) == part) { found = c; break; }
            if (!found.valid()) {
                error = "node '" + scene_.name(at) + "' has no child named '" + std::string(part) + "'";
                return {};
            }
            at = found;
            slash = next;
        }
        return at;
    }

private:
    const Scene& scene_;
    std::map<std::string, NodeId, std::less<>> byName_;
    std::map<std::string, int, std::less<>> counts_;
};

// Binds one handle: the node must exist and carry the part the handle's kind needs.
template <class Ref>
bool bindRef(Scene& scene, const NodeResolver& nodes, const std::string& nodeName, Ref& ref, std::string& error) {
    std::string why;
    NodeId id;
    if constexpr (std::is_same_v<Ref, TemplateRef>) {
        id = scene.findTemplate(nodeName);
        if (!id.valid()) why = "no template named '" + nodeName + "'";
    } else {
        id = nodes.resolve(nodeName, why);
    }
    if (!id.valid()) {
        error = why;
        return false;
    }
    if (!nodeHasParts(scene, id, Ref::kNeeds)) {
        error = "node '" + nodeName + "' is not a " + Ref::kKind;
        return false;
    }
    ref = Ref(scene, id);
    return true;
}

template <class T>
bool readScalar(const json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return false;
        out = static_cast<T>(j.get<int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return false;
        out = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec3>) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) return false;
        out = Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    } else {
        return false;
    }
    return true;
}

// Fills a record or component from its content object: handles by the node names given,
// values where given (otherwise the declared defaults stay). Unknown members are errors, so a
// misspelt field cannot silently keep its default.
class RecordBinder {
public:
    RecordBinder(Scene& scene, const NodeResolver& nodes, const json& j, std::string where, Timeline& timeline)
        : scene_(scene), nodes_(nodes), j_(j), where_(std::move(where)), timeline_(timeline) {}

    template <class T>
    void operator()(const char* name, T& field) {
        if (!ok()) return;
        seen_.insert(name);
        auto it = j_.find(name);
        if constexpr (kIsRef<T>) {
            if (it == j_.end()) return fail(std::string("'") + name + "' names no node");
            if (!it->is_string()) return fail(std::string("'") + name + "' must be a node name");
            std::string why;
            if (!bindRef(scene_, nodes_, it->template get<std::string>(), field, why)) return fail(std::string(name) + ": " + why);
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            if (it == j_.end()) return;
            if (!it->is_array()) return fail(std::string("'") + name + "' must be an array");
            field.clear();
            for (size_t i = 0; i < it->size(); ++i) {
                E e{};
                const json& item = (*it)[i];
                if constexpr (kIsRef<E>) {
                    std::string why;
                    if (!item.is_string()) return fail(std::string(name) + "[" + std::to_string(i) + "] must be a node name");
                    if (!bindRef(scene_, nodes_, item.template get<std::string>(), e, why))
                        return fail(std::string(name) + "[" + std::to_string(i) + "]: " + why);
                } else if (!readScalar(item, e)) {
                    return fail(std::string(name) + "[" + std::to_string(i) + "] has the wrong type");
                }
                field.push_back(std::move(e));
            }
        } else if constexpr (IsUniquePtr<T>::value) {
            using E = typename IsUniquePtr<T>::Elem;
            if (it == j_.end() || !it->is_object()) return fail(std::string("'") + name + "' must be an object with a \"node\"");
            field = std::make_unique<E>(timeline_);
            auto nodeIt = it->find("node");
            if (nodeIt == it->end() || !nodeIt->is_string()) return fail(std::string(name) + ": \"node\" names no node");
            std::string why;
            if (!bindRef(scene_, nodes_, nodeIt->template get<std::string>(), field->node, why))
                return fail(std::string(name) + ": " + why);
            json rest = *it;
            rest.erase("node");
            RecordBinder inner(scene_, nodes_, rest, where_ + "." + name, timeline_);
            field->reflect(inner);
            if (!inner.finish()) return fail(inner.error());
        } else if constexpr (HasReflect<T>::value) {
            // nested components are not used inside records
        } else {
            if (it == j_.end()) return;
            if (!readScalar(*it, field)) return fail(std::string("'") + name + "' has the wrong type");
        }
    }

    bool finish() {
        if (!ok()) return false;
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (it.key().rfind("_", 0) == 0 || it.key() == "comment") continue;
            if (!seen_.count(it.key())) {
                fail("unknown member '" + it.key() + "'");
                return false;
            }
        }
        return true;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void fail(const std::string& why) {
        if (error_.empty()) error_ = where_ + ": " + why;
    }
    Scene& scene_;
    const NodeResolver& nodes_;
    const json& j_;
    std::string where_;
    Timeline& timeline_;
    std::set<std::string, std::less<>> seen_;
    std::string error_;
};

// Binds the controller: each handle field to the node of its own name, handle arrays from
// "arrays", group records from "groups", components from "components", scene settings from
// "settings".
class ControllerBinder {
public:
    ControllerBinder(Scene& scene, const NodeResolver& nodes, const json& doc, Timeline& timeline)
        : scene_(scene), nodes_(nodes), doc_(doc), timeline_(timeline) {}

    template <class T>
    void operator()(const char* name, T& field) {
        if (!error_.empty()) return;
        std::string n(name);
        if constexpr (kIsRef<T>) {
            if (n == "Spawner") return;  // set at run time by construction
            std::string why;
            if (!bindRef(scene_, nodes_, n, field, why)) error_ = "MainScript." + n + ": " + why;
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            const json* arr = member("arrays", n);
            if constexpr (kIsRef<E>) {
                if (!arr) {
                    error_ = "MainScript." + n + ": content \"arrays\" has no \"" + n + "\"";
                    return;
                }
                if (!arr->is_array()) {
                    error_ = "MainScript." + n + ": must be an array of node names";
                    return;
                }
                field.clear();
                for (size_t i = 0; i < arr->size(); ++i) {
                    E e;
                    std::string why;
                    if (!(*arr)[i].is_string() || !bindRef(scene_, nodes_, (*arr)[i].template get<std::string>(), e, why)) {
                        error_ = "MainScript." + n + "[" + std::to_string(i) + "]: " + (why.empty() ? "must be a node name" : why);
                        return;
                    }
                    field.push_back(e);
                }
            } else if constexpr (HasReflect<E>::value) {
                const json* groups = member("groups", n);
                if (!groups) return;  // a house with no groups yet
                if (!groups->is_array()) {
                    error_ = "groups." + n + " must be an array";
                    return;
                }
                field.clear();
                field.resize(groups->size());
                for (size_t i = 0; i < groups->size(); ++i) {
                    RecordBinder b(scene_, nodes_, (*groups)[i], n + "[" + std::to_string(i) + "]", timeline_);
                    field[i].reflect(b);
                    if (!b.finish()) {
                        error_ = b.error();
                        return;
                    }
                }
            }
        } else if constexpr (HasReflect<T>::value) {
            const json* comp = member("components", n);
            static const json kEmpty = json::object();
            RecordBinder b(scene_, nodes_, comp ? *comp : kEmpty, n, timeline_);
            field.reflect(b);
            if (!b.finish()) error_ = b.error();
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            static const std::set<std::string, std::less<>> kSettings = {
                "Language", "Zvuk", "Music", "MusicVolume", "AdsReady",
                "PrivacyPolicyURL", "AppUrlAndroid", "AppUrlIos"};
            const json* s = member("settings", n);
            if (s && kSettings.count(n) && !readScalar(*s, field)) error_ = "settings." + n + " has the wrong type";
        }
    }
    const std::string& error() const { return error_; }

private:
    const json* member(const char* section, const std::string& name) const {
        auto sec = doc_.find(section);
        if (sec == doc_.end() || !sec->is_object()) return nullptr;
        auto it = sec->find(name);
        return it == sec->end() ? nullptr : &*it;
    }
    Scene& scene_;
    const NodeResolver& nodes_;
    const json& doc_;
    Timeline& timeline_;
    std::string error_;
};

// Field values as JSON for the hosts: numbers, texts, node names for handles, objects for
// records and components.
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
        } else if constexpr (IsVector<T>::value || std::is_same_v<T, std::array<int32_t, 7>>) {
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

}  // namespace

App::App(const Content& content, const Platform& platform)
    : content_(content), platform_(platform), driver_(timeline_), random_(platform.seed) {}

App::~App() {
    // The controller's routines and effects refer to the scene; end them first.
    game_.reset();
}

std::unique_ptr<App> App::create(const Content& content, const Platform& platform, std::string& error) {
    if (!platform.store || !platform.clock || !platform.haptics || !platform.links) {
        error = "App::create needs a store, a clock, haptics and links";
        return nullptr;
    }
    std::unique_ptr<App> app(new App(content, platform));
    if (!buildScene(app->content_, app->scene_, error)) return nullptr;
    if (!app->bind(error)) return nullptr;
    return app;
}

bool App::bind(std::string& error) {
    const json& doc = content_.doc;
    if (auto s = doc.find("settings"); s != doc.end() && s->is_object()) {
        if (auto f = s->find("fixedStep"); f != s->end() && f->is_number() && f->get<double>() > 0)
            driver_.setFixedStep(f->get<double>());
    }
    game_ = std::make_unique<MainScript>(*this);
    NodeResolver nodes(scene_);
    ControllerBinder binder(scene_, nodes, doc, timeline_);
    game_->reflect(binder);
    if (!binder.error().empty()) {
        error = "content: " + binder.error();
        return false;
    }
    // Every button must name an operation that exists, with an argument where it takes one.
    for (NodeId id : scene_.allNodes()) {
        const ButtonPart* b = scene_.button(id);
        if (!b || b->click.empty()) continue;
        const Operation* op = findOperation(b->click);
        if (!op) {
            error = "content: button '" + scene_.name(id) + "' calls unknown operation '" + b->click + "'";
            return false;
        }
        if (op->takesArg != b->arg.has_value()) {
            error = "content: button '" + scene_.name(id) + "': operation '" + b->click + "' " +
                    (op->takesArg ? "takes an int argument (\"arg\")" : "takes no argument");
            return false;
        }
    }
    game_->Cam_SC.app = this;
    auto own = [this](auto& groups) {
        for (auto& g : groups) {
            g.owner = game_.get();
            g.Buy_Button->MSSC = game_.get();
        }
    };
    own(game_->Build_1_Class_Box);
    own(game_->Build_2_Class_Box);
    driver_.onFixedTick = [this] { game_->fixedTick(); };
    driver_.onFrameTick = [this] { game_->Update(); };
    driver_.onGui = [this](float dt) { game_->OnGUI(dt); };
    return true;
}

void App::start() {
    if (started_) return;
    started_ = true;
    game_->Awake();
    game_->Cam_SC.Start();
    game_->Start();
}

void App::frame(double dt) {
    // The ad service delivers its due events first, on this thread, as part of the frame.
    if (!driver_.paused()) ads().update(dt);
    driver_.frame(dt);
}

void App::pause(bool paused) {
    if (paused) {
        game_->OnApplicationPause(true);
        driver_.setPaused(true);
    } else {
        driver_.setPaused(false);
        game_->OnApplicationPause(false);
    }
}

bool App::paused() const { return driver_.paused(); }

void App::focus(bool focused) { game_->OnApplicationFocus(focused); }

void App::quit() { game_->OnApplicationQuit(); }

bool App::invoke(std::string_view operation, std::optional<int> arg, std::string& error) {
    const Operation* op = findOperation(operation);
    if (!op) {
        error = "unknown operation '" + std::string(operation) + "'";
        return false;
    }
    if (op->takesArg && !arg) {
        error = "operation '" + std::string(operation) + "' needs an int argument";
        return false;
    }
    if (!op->takesArg && arg) {
        error = "operation '" + std::string(operation) + "' takes no argument";
        return false;
    }
    op->call(*game_, arg.value_or(0));
    return true;
}

bool App::pointer(NodeId node, PointerKind kind, float x, float y, std::string& error) {
    platform_.pointerX = x;
    platform_.pointerY = y;
    MainScript& g = *game_;
    // Build buttons and the camera's touch area take the same three events.
    auto route = [&](auto& target) {
        switch (kind) {
            case PointerKind::Press: target.OnPointerDown(); break;
            case PointerKind::Release: target.OnPointerUp(); break;
            case PointerKind::Drag: target.OnDrag(); break;
        }
        return true;
    };
    for (auto& grp : g.Build_1_Class_Box)
        if (grp.Buy_Button->node.id() == node) return route(*grp.Buy_Button);
    for (auto& grp : g.Build_2_Class_Box)
        if (grp.Buy_Button->node.id() == node) return route(*grp.Buy_Button);
    if (g.Cam_SC.TouchArea.bound() && g.Cam_SC.TouchArea.id() == node) return route(g.Cam_SC);
    error = scene_.alive(node) ? "node '" + scene_.name(node) + "' takes no pointer events" : "no such node";
    return false;
}

bool App::tap(NodeId node, std::string& error) {
    const ButtonPart* b = scene_.alive(node) ? scene_.button(node) : nullptr;
    if (!b) {
        error = "not a button";
        return false;
    }
    if (!b->interactable || !b->enabled || !scene_.activeInHierarchy(node)) {
        error = "button '" + scene_.name(node) + "' cannot be pressed now";
        return false;
    }
    if (b->click.empty()) {
        error = "button '" + scene_.name(node) + "' calls no operation";
        return false;
    }
    return invoke(b->click, b->arg, error);
}

std::optional<json> App::field(std::string_view name) const {
    FieldFinder f{name, std::nullopt, {}};
    game_->reflect(f);
    return f.found;
}

json App::allFields() const {
    JsonWriter w;
    game_->reflect(w);
    return w.out;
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
