// The press rule: shown, uncovered, interactable. See touch.hpp.
#include "platform/touch.hpp"

namespace th {

using nlohmann::json;

// Both tables are cleared first, so a second load replaces the earlier rules instead of adding to
// them, and a missing section leaves them empty and still succeeds. Loading stops at the first bad
// entry; the entries read before it stay in the tables.
bool TouchRule::load(const Content& content, const Scene& scene, std::string& error) {
    shownWhile_.clear();
    modal_.clear();
    auto sec = content.doc.find("touch");
    if (sec == content.doc.end()) return true;
    const std::string file = content.fileOf("touch", "modal");
    // Returns false so that a check can set the message and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = file + ": touch." + what;
        return false;
    };
    // Node names are resolved once, here, so the press checks work on ids alone. A name the scene
    // cannot find fails the load.
    auto nodeNamed = [&](const json& name, const std::string& where, NodeId& out) {
        if (!name.is_string()) return fail(where + " must be a node name");
        out = scene.find(name.get<std::string>());
        if (!out.valid()) return fail(where + ": no node '" + name.get<std::string>() + "'");
        return true;
    };
    if (!sec->is_object()) return fail(" must be an object");
    if (auto sw = sec->find("shownWhile"); sw != sec->end()) {
        if (!sw->is_object()) return fail("shownWhile must be an object of node names");
        for (auto it = sw->begin(); it != sw->end(); ++it) {
            NodeId id;
            if (!nodeNamed(json(it.key()), "shownWhile", id)) return false;
            // An empty list is refused because flagsOn needs one flag that is on: with none to
            // test, the node would count as hidden for good.
            if (!it->is_array() || it->empty()) return fail("shownWhile." + it.key() + " must list animator flags");
            std::vector<std::string> flags;
            for (const json& f : *it) {
                if (!f.is_string()) return fail("shownWhile." + it.key() + " must list animator flags");
                flags.push_back(f.get<std::string>());
            }
            shownWhile_[id.index] = std::move(flags);
        }
    }
    if (auto md = sec->find("modal"); md != sec->end()) {
        if (!md->is_array()) return fail("modal must be an array");
        for (size_t i = 0; i < md->size(); ++i) {
            const json& m = (*md)[i];
            const std::string at = "modal[" + std::to_string(i) + "]";
            if (!m.is_object() || !m.contains("node") || !m.contains("z") || !m["z"].is_number_integer())
                return fail(at + " must be {\"node\": NAME, \"z\": INT}");
            Modal layer;
            if (!nodeNamed(m["node"], at, layer.node)) return false;
            layer.z = m["z"].get<int>();
            layer.order = i;
            modal_.push_back(layer);
        }
    }
    return true;
}

// Whether an animator-shown node has a flag on (a node without such a rule is on).
bool TouchRule::flagsOn(const Scene& scene, NodeId n) const {
    // One flag that is on is enough: with two listed, the node shows while either is set.
    auto it = shownWhile_.find(n.index);
    if (it == shownWhile_.end()) return true;
    for (const std::string& f : it->second)
        if (scene.getBool(n, f)) return true;
    return false;
}

// Active in the hierarchy, and every node on the way up that an animator shows has a flag on.
bool TouchRule::shown(const Scene& scene, NodeId node) const {
    // The flags are tested on the node itself and on each ancestor, so a button inside a window
    // whose animator flag is off counts as hidden even while its nodes are active.
    if (!scene.activeInHierarchy(node)) return false;
    for (NodeId n = node; n.valid(); n = scene.parent(n))
        if (!flagsOn(scene, n)) return false;
    return true;
}

bool TouchRule::isModal(NodeId n) const {
    for (const Modal& m : modal_)
        if (m.node == n) return true;
    return false;
}

// The node was resolved at load and may have been removed since, so the alive test comes before
// anything else is asked about it.
bool TouchRule::open(const Scene& scene, const Modal& m) const { return scene.alive(m.node) && shown(scene, m.node); }

// A node counts as inside itself, so a layer never covers its own node.
bool TouchRule::inside(const Scene& scene, NodeId node, NodeId layer) const {
    for (NodeId n = node; n.valid(); n = scene.parent(n))
        if (n == layer) return true;
    return false;
}

NodeId TouchRule::topLayer(const Scene& scene) const {
    const Modal* top = nullptr;
    // With open layers of z 40, 50 and 50 in document order, the second replaces the first on z
    // and the third replaces the second on order.
    for (const Modal& m : modal_)
        if (open(scene, m) && (!top || above(m, *top))) top = &m;
    return top ? top->node : NodeId{};
}

// The tests run from the most basic cause to the most specific and the first that applies is the
// answer, so a disabled button in a closed window is reported as the closed window.
std::string TouchRule::whyNot(const Scene& scene, NodeId node, bool button) const {
    if (!scene.alive(node)) return "it no longer exists";
    const ButtonPart* b = scene.button(node);
    if (button && !b) return "not a button";
    // The outermost node that hides it names the reason: a closed window, or a hidden part.
    NodeId hidden{};
    // The walk goes upward and overwrites `hidden` at each hidden node, so the last one written is
    // the outermost.
    for (NodeId n = node; n.valid(); n = scene.parent(n))
        if (!scene.activeSelf(n) || !flagsOn(scene, n)) hidden = n;
    if (hidden.valid()) {
        if (isModal(hidden)) return "its window " + scene.name(hidden) + " is closed";
        return hidden == node ? std::string("not shown") : "not shown: " + scene.name(hidden) + " is hidden";
    }
    // The innermost layer the node sits in; outside every layer it is under all of them.
    const Modal* own = nullptr;
    // With nested layers the inner one wins in either document order: a candidate replaces the
    // current choice only when it lies inside it.
    for (const Modal& m : modal_)
        if (inside(scene, node, m.node) && (!own || inside(scene, m.node, own->node))) own = &m;
    for (const Modal& m : modal_) {
        if (!open(scene, m) || inside(scene, node, m.node)) continue;
        // For a node in a layer of z 40, an open layer of z 30 is skipped and one of z 50 blocks
        // the press. The first blocking layer in document order is named, which need not be the
        // topmost.
        if (own && !above(m, *own)) continue;
        return "under the open " + scene.name(m.node);
    }
    // These apply to a hold as well when the node happens to be a button; a node without a button
    // part passes.
    if (b && !b->interactable) return "not interactable";
    if (b && !b->enabled) return "its button is switched off";
    return {};
}

}  // namespace th
