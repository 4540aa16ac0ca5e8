/*
 * Keeps a tree of named nodes with optional parts in one slot array and notes what changed, so
 * that a consumer can collect the changes in batches. Ops resolves a NodeId by slot and generation
 * and reports misuse where a live node is required. Value setters then compare, assign and call
 * touch, which merges a node's changes into one record in changes_, found through changeSlot_.
 * remove parks slots in pendingFree_, and drainChanges hands out the records and makes those slots
 * reusable, so without drains the array grows as nodes come and go. Templates share the array but
 * stay out of the change list.
 */
#include "platform/scene.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/misuse.hpp"

namespace th {

// One slot of nodes_. remove resets a slot to a default Node and keeps only the bumped generation,
// so a reused slot starts with no parts, children or render data.
struct Scene::Node {
    std::string name;
    // Invalid for top-level nodes and template roots; otherwise it names a live node, because
    // remove takes a whole subtree at once.
    NodeId parent;
    // The order here is the sibling order that setParent and siblingIndex work with.
    std::vector<NodeId> children;
    // Goes up by one on each removal. If slot 3 was handed out as {3, 0} and then removed, its
    // next node gets {3, 1}, and the old id no longer matches.
    uint32_t generation = 0;
    uint64_t seq = 0;  // creation order; slots are reused, so the index does not tell it
    bool alive = false;
    // The node's own switch; activeInHierarchy combines it with those of the ancestors.
    bool active = true;
    bool templ = false;  // belongs to a template subtree: never recorded, never found by name
    std::optional<LabelPart> label;
    std::optional<ButtonPart> button;
    std::optional<SliderPart> slider;
    std::optional<ImagePart> image;
    std::optional<AnimatorPart> animator;
    std::optional<TransformPart> transform;
    std::optional<RectPart> rect;
    std::optional<ScrollPart> scroll;
    std::optional<SoundPart> sound;
    std::string render;
};

namespace {

// Accessors that return references need an object that outlives the call when the node is dead;
// these two serve as the empty results.
const std::string kNoString;
const std::vector<NodeId> kNoChildren;

// Misuse of the scene by game code goes to the replaceable handler; the caller then returns.
void misuse(const char* what, const std::string& node) {
    th::misuse(std::string("Scene misuse: ") + what + " (node '" + node + "')");
}

Vec3 mulElems(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Division that maps a zero scale to zero rather than infinity, so a collapsed parent cannot
// poison its children with NaNs.
Vec3 divElems(Vec3 a, Vec3 b) {
    auto d = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

// Helpers nested in Scene so that they can use its private state and Node. live fails silently,
// need reports a dead id, and part also reports a missing part.
struct Scene::Ops {
    static Node* live(Scene& s, NodeId id) {
        // A default NodeId has index UINT32_MAX and fails this bounds check. The upward walks
        // below rely on that to stop at a node without a parent.
        if (id.index < s.nodes_.size()) {
            Node& n = s.nodes_[id.index];
            if (n.alive && n.generation == id.generation) return &n;
        }
        return nullptr;
    }
    static const Node* live(const Scene& s, NodeId id) { return live(const_cast<Scene&>(s), id); }

    // A node the caller must hold alive; reports misuse otherwise.
    static Node* need(Scene& s, NodeId id, const char* what) {
        Node* n = live(s, id);
        if (!n) misuse(what, "<dead or invalid id>");
        return n;
    }
    static const Node* need(const Scene& s, NodeId id, const char* what) {
        return need(const_cast<Scene&>(s), id, what);
    }

    template <class P>
    static P* part(Scene& s, NodeId id, std::optional<P> Node::*member, const char* what) {
        Node* n = need(s, id, what);
        if (!n) return nullptr;
        // The same text serves a dead node and a missing part; the node name in the report tells
        // the two apart.
        if (!(n->*member)) {
            misuse(what, n->name);
            return nullptr;
        }
        return &*(n->*member);
    }

    template <class P>
    static void add(Scene& s, NodeId id, std::optional<P> Node::*member, uint32_t bit, P&& first) {
        // P is deduced from both the member and `first`, so `first` binds only to rvalues and
        // callers have to std::move their argument.
        Node* n = need(s, id, "adding a part to a dead node");
        if (!n) return;
        auto& part = n->*member;
        // An equal part that is already there records nothing. A node without the part gets a
        // record even when `first` holds just default values.
        if (part && *part == first) return;
        part = std::move(first);
        s.touch(id, bit);
    }

    template <class P>
    static const P* get(const Scene& s, NodeId id, std::optional<P> Node::*member) {
        const Node* n = need(s, id, "reading a part of a dead node");
        // The pointer leads into nodes_, so creating a node, which may reallocate the array, or
        // removing this one can invalidate it. Unlike part, a missing part is not reported here.
        return n && n->*member ? &*(n->*member) : nullptr;
    }

    // The list that holds the node: its parent's children, the roots, or the template roots.
    static std::vector<NodeId>& siblings(Scene& s, const Node& n) {
        // Indexing without a liveness check relies on a live node never having a dead parent. The
        // result depends on the current n.parent, so a caller that changes the parent must fetch
        // the old list first.
        if (n.parent.valid()) return s.nodes_[n.parent.index].children;
        return n.templ ? s.templates_ : s.roots_;
    }

    static NodeId make(Scene& s, std::string name, NodeId parent, bool templ) {
        uint32_t index;
        if (!s.free_.empty()) {
            index = s.free_.back();
            s.free_.pop_back();
        } else {
            index = static_cast<uint32_t>(s.nodes_.size());
            s.nodes_.emplace_back();
            // changeSlot_ runs parallel to nodes_, and touch indexes it by node slot, so both must
            // grow together.
            s.changeSlot_.push_back(0);
        }
        // Taken only after the array has grown, since emplace_back may move the nodes.
        Node& n = s.nodes_[index];
        n.name = std::move(name);
        n.parent = parent;
        n.alive = true;
        // Must be set before siblings and touch run: it selects templates_ or roots_ for a node
        // without a parent, and it keeps template nodes out of the change list.
        n.templ = templ;
        n.seq = s.nextSeq_++;
        NodeId id{index, n.generation};
        siblings(s, n).push_back(id);
        // Ids are appended at creation and re-parenting leaves this list alone, so it stays in
        // creation order.
        s.byName_[n.name].push_back(id);
        s.touch(id, kChangedCreated);
        return id;
    }

    static void collect(const Scene& s, NodeId id, std::vector<NodeId>& out) {
        // Puts a node before its descendants and the children in sibling order. There is no
        // liveness check, so the caller must pass a live id.
        out.push_back(id);
        for (NodeId c : s.nodes_[id.index].children) collect(s, c, out);
    }

    // Deep copy of `src` under `parent`; `copies` maps source slots to the new ids.
    static NodeId copy(Scene& s, NodeId src, NodeId parent, bool templ, std::unordered_map<uint32_t, NodeId>& copies) {
        // The name parameter is taken by value, so the string is copied out of nodes_ before make
        // can reallocate the array.
        NodeId id = make(s, s.nodes_[src.index].name, parent, templ);
        copies[src.index] = id;
        // Both references are fetched after make and are not used once the recursion below starts,
        // because each nested make may move the nodes again.
        const Node& from = s.nodes_[src.index];
        Node& to = s.nodes_[id.index];
        // Fields are written directly, without touch. Outside templates a copied node therefore
        // has just the kChangedCreated bit from make, and whoever reads that record has to take
        // the parts from the node itself.
        to.active = from.active;
        to.label = from.label;
        to.button = from.button;
        to.slider = from.slider;
        to.image = from.image;
        to.animator = from.animator;
        to.transform = from.transform;
        to.rect = from.rect;
        to.scroll = from.scroll;
        to.sound = from.sound;
        to.render = from.render;
        std::vector<NodeId> kids = from.children;  // `make` may reallocate nodes_
        for (NodeId c : kids) copy(s, c, id, templ, copies);
        return id;
    }

    static Vec3 parentToWorld(const Scene& s, NodeId parent, Vec3 p) {
        // Works outwards from the parent, applying scale, then rotation, then position at each
        // level. With a parent at x = 10, scale 2 and no rotation, local x = 3 becomes 3 * 2 + 10
        // = 16. Ancestors without a transform part are skipped.
        for (const Node* a = live(s, parent); a; a = live(s, a->parent)) {
            if (a->transform)
                p = a->transform->rotation.rotate(mulElems(a->transform->scale, p)) + a->transform->position;
        }
        return p;
    }

    static Vec3 worldToParent(const Scene& s, NodeId parent, Vec3 p) {
        // The inverse has to undo the outermost ancestor first, but parent links lead only
        // upwards, so the chain is gathered and then walked backwards.
        std::vector<const Node*> chain;
        for (const Node* a = live(s, parent); a; a = live(s, a->parent)) chain.push_back(a);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto& t = (*it)->transform;
            // Undoes the steps of parentToWorld in reverse order: position, rotation, scale. For a
            // parent at x = 10 with scale 2 and no rotation, world x = 16 gives (16 - 10) / 2 = 3.
            if (t) p = divElems(t->rotation.inverse().rotate(p - t->position), t->scale);
        }
        return p;
    }

    static Quat rotationToWorld(const Scene& s, NodeId parent, Quat q) {
        for (const Node* a = live(s, parent); a; a = live(s, a->parent)) {
            // Each ancestor multiplies from the left, so a parent P under a grandparent G yields G
            // * P * q. Scale is not considered.
            if (a->transform) q = a->transform->rotation * q;
        }
        return q;
    }
};

// Defined here because the header only declares Node, and destroying std::vector<Node> needs the
// complete type.
Scene::Scene() = default;
Scene::~Scene() = default;

Scene::Node& Scene::at(NodeId id) {
    Node* n = Ops::need(*this, id, "using a dead node");
    static Node dummy;
    return n ? *n : (dummy = Node{});
}

const Scene::Node& Scene::at(NodeId id) const { return const_cast<Scene*>(this)->at(id); }

// Adds bits to the node's record for this frame, creating it on the first touch. The id must be
// live, as neither the index nor the generation is checked.
void Scene::touch(NodeId id, uint32_t bits) {
    if (nodes_[id.index].templ) return;  // templates are never drawn
    uint32_t& slot = changeSlot_[id.index];
    if (slot == 0) {
        changes_.push_back({id, bits});
        // Stores the position plus one, so that 0 can mean no record. The first record sits at
        // changes_[0] and is remembered as 1; a second touch of that node then merges into
        // changes_[1 - 1].
        slot = static_cast<uint32_t>(changes_.size());
    } else {
        changes_[slot - 1].bits |= bits;
    }
}

// --- structure ---

NodeId Scene::create(std::string name, NodeId parent) {
    bool templ = false;
    if (parent.valid()) {
        const Node* p = Ops::need(*this, parent, "create: the parent is dead");
        if (!p) return {};
        // Children inherit the flag, so a whole subtree is either template or scene.
        templ = p->templ;
    }
    return Ops::make(*this, std::move(name), parent, templ);
}

void Scene::remove(NodeId id) {
    Node* n = Ops::live(*this, id);
    if (!n) return;  // removing twice is harmless
    auto& list = Ops::siblings(*this, *n);
    list.erase(std::find(list.begin(), list.end(), id));

    // The ids are gathered before anything is reset, because the loop clears the children lists
    // that collect follows.
    std::vector<NodeId> doomed;
    Ops::collect(*this, id, doomed);
    for (NodeId d : doomed) {
        Node& node = nodes_[d.index];
        uint32_t slot = changeSlot_[d.index];
        // Created since the last drain. The record is blanked rather than erased, since erasing
        // would shift the positions stored in changeSlot_ for later records.
        if (slot != 0 && (changes_[slot - 1].bits & kChangedCreated)) {
            changes_[slot - 1].bits = 0;  // never seen by the renderer: drop the record
        } else {
            // Must come before the reset below: touch reads the node's templ flag, and a reset
            // template node would look like a scene node and be recorded. Bits set earlier in the
            // frame stay in the record beside kChangedRemoved.
            touch(d, kChangedRemoved);
        }
        // Also needs the node's name, so it precedes the reset. Dropping empty lists keeps names
        // of vanished nodes from piling up in the map.
        auto named = byName_.find(node.name);
        if (named != byName_.end()) {
            auto& ids = named->second;
            ids.erase(std::find(ids.begin(), ids.end(), d));
            if (ids.empty()) byName_.erase(named);
        }
        uint32_t generation = node.generation + 1;
        node = Node{};
        node.generation = generation;
        // Not put into free_ yet: changeSlot_ may still link this slot to a record of the removed
        // node, and a new node here would merge its changes into it.
        pendingFree_.push_back(d.index);
    }
}

bool Scene::alive(NodeId id) const { return Ops::live(*this, id) != nullptr; }

// Turns a bare slot index into a full id carrying the current generation, so the result names
// whichever node occupies the slot now.
NodeId Scene::idAt(uint32_t index) const {
    if (index >= nodes_.size()) return {};
    const Node& n = nodes_[index];
    if (!n.alive || n.templ) return {};
    return NodeId{index, n.generation};
}

NodeId Scene::find(std::string_view name) const {
    auto named = byName_.find(name);
    if (named == byName_.end()) return {};
    for (NodeId id : named->second) {
        // remove takes ids out of byName_, so entries can be indexed without a liveness check.
        // Inactive nodes are found too.
        if (!nodes_[id.index].templ) return id;
    }
    return {};
}

const std::vector<NodeId>& Scene::named(std::string_view name) const {
    static const std::vector<NodeId> kNone;
    auto it = byName_.find(name);
    // The reference leads into byName_. Creating or removing a node of this name changes the list,
    // and removing the last one destroys it, so copy it before doing either in a loop.
    return it == byName_.end() ? kNone : it->second;
}

const std::string& Scene::name(NodeId id) const {
    const Node* n = Ops::need(*this, id, "name of a dead node");
    return n ? n->name : kNoString;
}

NodeId Scene::parent(NodeId id) const {
    const Node* n = Ops::need(*this, id, "parent of a dead node");
    return n ? n->parent : NodeId{};
}

const std::vector<NodeId>& Scene::children(NodeId id) const {
    // Any other id that is dead is reported and gives an empty list, not the top level.
    if (!id.valid()) return roots_;
    const Node* n = Ops::need(*this, id, "children of a dead node");
    return n ? n->children : kNoChildren;
}

void Scene::setParent(NodeId id, NodeId parent, int siblingIndex) {
    Node* n = Ops::need(*this, id, "setParent: the node is dead");
    if (!n) return;
    bool parentTempl = false;
    if (parent.valid()) {
        const Node* p = Ops::need(*this, parent, "setParent: the new parent is dead");
        if (!p) return;
        parentTempl = p->templ;
        // Walks from the new parent up to the top. Meeting the node itself, which includes parent
        // == id, would close a loop and make the recursive and upward walks endless.
        for (NodeId a = parent; a.valid(); a = nodes_[a.index].parent) {
            if (a == id) return misuse("setParent: the new parent lies inside the node's own subtree", n->name);
        }
    }
    if (n->templ && !n->parent.valid()) return misuse("setParent: a template root stays detached", n->name);
    // The templ flag is set at creation for each node, so moving across the border would leave a
    // subtree with the wrong flags.
    if (n->templ != parentTempl || (n->templ && !parent.valid())) {
        return misuse("setParent: nodes cannot move between a template and the scene", n->name);
    }

    auto& from = Ops::siblings(*this, *n);
    auto at = std::find(from.begin(), from.end(), id);
    // Same parent, so this is a reorder. The index counts positions after the node is taken out:
    // in [A, B, C], moving A to 1 gives [B, C] and then [B, A, C]. Index 9 clamps to 2, and a
    // negative index also means the last place.
    if (n->parent == parent) {
        size_t old = static_cast<size_t>(at - from.begin());
        size_t last = from.size() - 1;
        size_t target = siblingIndex < 0 ? last : std::min(static_cast<size_t>(siblingIndex), last);
        if (target == old) return;
        from.erase(at);
        from.insert(from.begin() + static_cast<std::ptrdiff_t>(target), id);
    } else {
        // Order matters: the node leaves the old list before its parent changes, and only then
        // does siblings return the new list.
        from.erase(at);
        n->parent = parent;
        auto& to = Ops::siblings(*this, *n);
        // The node is not in this list yet, so the full size is a valid target and means append.
        size_t target = siblingIndex < 0 ? to.size() : std::min(static_cast<size_t>(siblingIndex), to.size());
        to.insert(to.begin() + static_cast<std::ptrdiff_t>(target), id);
    }
    // Only the moved node is recorded, although the positions of its siblings may shift as well.
    touch(id, kChangedParent);
}

int Scene::siblingIndex(NodeId id) const {
    const Node* n = Ops::need(*this, id, "siblingIndex of a dead node");
    if (!n) return 0;
    const auto& list = Ops::siblings(const_cast<Scene&>(*this), *n);
    return static_cast<int>(std::find(list.begin(), list.end(), id) - list.begin());
}

size_t Scene::nodeCount() const {
    // Template nodes count too, unlike in allNodes. This scans the whole array.
    return static_cast<size_t>(std::count_if(nodes_.begin(), nodes_.end(), [](const Node& n) { return n.alive; }));
}

NodeId Scene::createTemplate(std::string name) { return Ops::make(*this, std::move(name), {}, true); }

bool Scene::isTemplate(NodeId id) const {
    const Node* n = Ops::live(*this, id);
    // True for any node inside a template, not just its root; a dead id gives false without a
    // report.
    return n && n->templ;
}

NodeId Scene::findTemplate(std::string_view name) const {
    auto named = byName_.find(name);
    if (named == byName_.end()) return {};
    for (NodeId id : named->second) {
        const Node& n = nodes_[id.index];
        // Children of templates carry the flag as well, so the missing parent is what marks a
        // root.
        if (n.templ && !n.parent.valid()) return id;
    }
    return {};
}

NodeId Scene::instantiate(NodeId templ, NodeId parent) {
    // Any live node may serve as the source, not just a template root.
    if (!Ops::need(*this, templ, "instantiate: the template is dead")) return {};
    bool templCopy = false;
    if (parent.valid()) {
        const Node* p = Ops::need(*this, parent, "instantiate: the parent is dead");
        if (!p) return {};
        // The copy takes its flag from the new parent, not from the source: under a template it
        // becomes part of that template, elsewhere it is an ordinary scene subtree.
        templCopy = p->templ;
    }
    std::unordered_map<uint32_t, NodeId> copies;
    NodeId root = Ops::copy(*this, templ, parent, templCopy, copies);
    // A scroll view whose content lies inside the copied subtree scrolls its own copy.
    for (const auto& [src, dst] : copies) {
        (void)src;
        auto& scroll = nodes_[dst.index].scroll;
        if (!scroll) continue;
        auto hit = copies.find(scroll->content.index);
        // `copies` is keyed by slot alone, so a stale content id could match a newer node in the
        // same slot; alive rules that out by generation. Content outside the copied subtree stays
        // shared with the source.
        if (hit != copies.end() && alive(scroll->content)) scroll->content = hit->second;
    }
    return root;
}

// --- activity ---

void Scene::setActive(NodeId id, bool active) {
    Node* n = Ops::need(*this, id, "setActive: the node is dead");
    if (!n || n->active == active) return;
    n->active = active;
    // Descendants get no record, although their activeInHierarchy may change with this switch.
    touch(id, kChangedActive);
}

bool Scene::activeSelf(NodeId id) const {
    const Node* n = Ops::need(*this, id, "activeSelf of a dead node");
    return n && n->active;
}

bool Scene::activeInHierarchy(NodeId id) const {
    const Node* n = Ops::need(*this, id, "activeInHierarchy of a dead node");
    if (!n) return false;
    // One inactive node anywhere on the way up makes the result false.
    for (; n; n = Ops::live(*this, n->parent)) {
        if (!n->active) return false;
    }
    return true;
}

// --- parts ---

void Scene::addLabel(NodeId id, LabelPart first) { Ops::add(*this, id, &Node::label, kChangedLabel, std::move(first)); }
void Scene::addButton(NodeId id, ButtonPart first) {
    Ops::add(*this, id, &Node::button, kChangedButton, std::move(first));
}
void Scene::addSlider(NodeId id, SliderPart first) {
    Ops::add(*this, id, &Node::slider, kChangedSlider, std::move(first));
}
void Scene::addImage(NodeId id, ImagePart first) { Ops::add(*this, id, &Node::image, kChangedImage, std::move(first)); }
void Scene::addAnimator(NodeId id, AnimatorPart first) {
    Ops::add(*this, id, &Node::animator, kChangedAnimator, std::move(first));
}
void Scene::addTransform(NodeId id, TransformPart first) {
    Ops::add(*this, id, &Node::transform, kChangedTransform, std::move(first));
}
void Scene::addRect(NodeId id, RectPart first) { Ops::add(*this, id, &Node::rect, kChangedRect, std::move(first)); }
void Scene::addScroll(NodeId id, ScrollPart first) {
    Ops::add(*this, id, &Node::scroll, kChangedScroll, std::move(first));
}
void Scene::addSound(NodeId id, SoundPart first) { Ops::add(*this, id, &Node::sound, kChangedSound, std::move(first)); }

const LabelPart* Scene::label(NodeId id) const { return Ops::get(*this, id, &Node::label); }
const ButtonPart* Scene::button(NodeId id) const { return Ops::get(*this, id, &Node::button); }
const SliderPart* Scene::slider(NodeId id) const { return Ops::get(*this, id, &Node::slider); }
const ImagePart* Scene::image(NodeId id) const { return Ops::get(*this, id, &Node::image); }
const AnimatorPart* Scene::animator(NodeId id) const { return Ops::get(*this, id, &Node::animator); }
const TransformPart* Scene::transform(NodeId id) const { return Ops::get(*this, id, &Node::transform); }
const RectPart* Scene::rect(NodeId id) const { return Ops::get(*this, id, &Node::rect); }
const ScrollPart* Scene::scroll(NodeId id) const { return Ops::get(*this, id, &Node::scroll); }
const SoundPart* Scene::sound(NodeId id) const { return Ops::get(*this, id, &Node::sound); }

// --- setters ---

namespace {
// Assigns and reports whether the value changed.
template <class T, class V>
bool assign(T& field, const V& value) {
    // Comparing first means that an unchanged text builds no new string. A NaN is unequal to
    // itself, so setting one counts as a change each time.
    if (field == value) return false;
    field = T(value);
    return true;
}
}  // namespace

void Scene::setText(NodeId id, std::string_view text) {
    auto* p = Ops::part(*this, id, &Node::label, "setText: the node has no label part");
    if (p && assign(p->text, text)) touch(id, kChangedLabel);
}

void Scene::setFontSize(NodeId id, float size) {
    auto* p = Ops::part(*this, id, &Node::label, "setFontSize: the node has no label part");
    if (p && assign(p->fontSize, size)) touch(id, kChangedLabel);
}

void Scene::setInteractable(NodeId id, bool on) {
    auto* p = Ops::part(*this, id, &Node::button, "setInteractable: the node has no button part");
    if (p && assign(p->interactable, on)) touch(id, kChangedButton);
}

void Scene::setButtonEnabled(NodeId id, bool on) {
    auto* p = Ops::part(*this, id, &Node::button, "setButtonEnabled: the node has no button part");
    if (p && assign(p->enabled, on)) touch(id, kChangedButton);
}

void Scene::setSliderValue(NodeId id, float value) {
    auto* p = Ops::part(*this, id, &Node::slider, "setSliderValue: the node has no slider part");
    // Stored as given; the value is not clamped to the slider's max.
    if (p && assign(p->value, value)) touch(id, kChangedSlider);
}

void Scene::setSliderMax(NodeId id, float max) {
    auto* p = Ops::part(*this, id, &Node::slider, "setSliderMax: the node has no slider part");
    if (p && assign(p->max, max)) touch(id, kChangedSlider);
}

void Scene::setSprite(NodeId id, std::string_view sprite) {
    auto* p = Ops::part(*this, id, &Node::image, "setSprite: the node has no image part");
    if (p && assign(p->sprite, sprite)) touch(id, kChangedImage);
}

void Scene::setBool(NodeId id, std::string_view flag, bool value) {
    auto* p = Ops::part(*this, id, &Node::animator, "setBool: the node has no animator part");
    if (!p) return;
    auto it = p->flags.find(flag);
    if (it == p->flags.end()) {
        // No entry is made in this case, so nothing is recorded either.
        if (!value) return;  // an absent flag already reads false
        p->flags.emplace(std::string(flag), value);
    } else if (!assign(it->second, value)) {
        return;
    }
    touch(id, kChangedAnimator);
}

bool Scene::getBool(NodeId id, std::string_view flag) const {
    const AnimatorPart* p = animator(id);
    // A missing animator part reads as false without a report, whereas setBool reports it.
    if (!p) return false;
    auto it = p->flags.find(flag);
    return it != p->flags.end() && it->second;
}

void Scene::setScrollContent(NodeId id, NodeId content) {
    auto* p = Ops::part(*this, id, &Node::scroll, "setScrollContent: the node has no scroll view part");
    if (p && assign(p->content, content)) touch(id, kChangedScroll);
}

void Scene::setScrolling(NodeId id, bool on) {
    auto* p = Ops::part(*this, id, &Node::scroll, "setScrolling: the node has no scroll view part");
    if (p && assign(p->scrolling, on)) touch(id, kChangedScroll);
}

void Scene::play(NodeId id) {
    auto* p = Ops::part(*this, id, &Node::sound, "play: the node has no sound part");
    if (!p) return;
    // The counter rises on each call, so two plays between drains share one record but are still
    // visible, for example as 4 becoming 6.
    ++p->plays;
    touch(id, kChangedSound);
}

void Scene::setVolume(NodeId id, float volume) {
    auto* p = Ops::part(*this, id, &Node::sound, "setVolume: the node has no sound part");
    if (p && assign(p->volume, volume)) touch(id, kChangedSound);
}

// --- transforms ---

Vec3 Scene::localPosition(NodeId id) const {
    const TransformPart* t = transform(id);
    return t ? t->position : Vec3{};
}

void Scene::setLocalPosition(NodeId id, Vec3 p) {
    auto* t = Ops::part(*this, id, &Node::transform, "setLocalPosition: the node has no transform part");
    if (t && assign(t->position, p)) touch(id, kChangedTransform);
}

Vec3 Scene::worldPosition(NodeId id) const {
    const Node* n = Ops::need(*this, id, "worldPosition of a dead node");
    if (!n) return {};
    // Without a transform part the walk starts from the parent's origin, so the node reports its
    // parent's world position.
    return Ops::parentToWorld(*this, n->parent, n->transform ? n->transform->position : Vec3{});
}

void Scene::setWorldPosition(NodeId id, Vec3 p) {
    auto* t = Ops::part(*this, id, &Node::transform, "setWorldPosition: the node has no transform part");
    // Compared in world space first, because the way back through worldToParent can round
    // differently and would record a change where none was asked for.
    if (!t || worldPosition(id) == p) return;
    // On an axis where an unrotated parent has scale 0, divElems yields local 0 whatever world
    // value was asked for, so the node need not end up at p.
    if (assign(t->position, Ops::worldToParent(*this, nodes_[id.index].parent, p))) touch(id, kChangedTransform);
}

Quat Scene::localRotation(NodeId id) const {
    const TransformPart* t = transform(id);
    return t ? t->rotation : Quat{};
}

void Scene::setLocalRotation(NodeId id, Quat q) {
    auto* t = Ops::part(*this, id, &Node::transform, "setLocalRotation: the node has no transform part");
    if (t && assign(t->rotation, q)) touch(id, kChangedTransform);
}

Quat Scene::worldRotation(NodeId id) const {
    const Node* n = Ops::need(*this, id, "worldRotation of a dead node");
    if (!n) return {};
    return Ops::rotationToWorld(*this, n->parent, n->transform ? n->transform->rotation : Quat{});
}

void Scene::setWorldRotation(NodeId id, Quat q) {
    auto* t = Ops::part(*this, id, &Node::transform, "setWorldRotation: the node has no transform part");
    if (!t || worldRotation(id) == q) return;
    // Feeding Quat{} through the ancestors gives their combined rotation R, and local =
    // R.inverse() * q makes R * local equal q again.
    Quat local = Ops::rotationToWorld(*this, nodes_[id.index].parent, Quat{}).inverse() * q;
    // Renormalise so repeated world sets do not drift away from a unit quaternion.
    float len = std::sqrt(local.w * local.w + local.x * local.x + local.y * local.y + local.z * local.z);
    // The guard avoids dividing by zero; a zero quaternion is stored as it is.
    if (len > 0) local = {local.w / len, local.x / len, local.y / len, local.z / len};
    if (assign(t->rotation, local)) touch(id, kChangedTransform);
}

Vec3 Scene::eulerAngles(NodeId id) const { return worldRotation(id).toEuler(); }

// Goes through a quaternion, so the angles read back are those toEuler derives from the rotation
// and need not be the numbers passed in.
void Scene::setEulerAngles(NodeId id, Vec3 degrees) { setWorldRotation(id, Quat::fromEuler(degrees)); }

Vec3 Scene::localScale(NodeId id) const {
    const TransformPart* t = transform(id);
    return t ? t->scale : Vec3{1, 1, 1};
}

void Scene::setLocalScale(NodeId id, Vec3 s) {
    auto* t = Ops::part(*this, id, &Node::transform, "setLocalScale: the node has no transform part");
    if (t && assign(t->scale, s)) touch(id, kChangedTransform);
}

// --- layout rects ---

Vec3 Scene::rectPosition(NodeId id) const {
    // Rect values stand apart from TransformPart: the world position and rotation functions above
    // do not read them.
    const RectPart* r = rect(id);
    return r ? r->position : Vec3{};
}

void Scene::setRectPosition(NodeId id, Vec3 p) {
    auto* r = Ops::part(*this, id, &Node::rect, "setRectPosition: the node has no rect part");
    if (r && assign(r->position, p)) touch(id, kChangedRect);
}

Vec3 Scene::rectScale(NodeId id) const {
    const RectPart* r = rect(id);
    return r ? r->scale : Vec3{1, 1, 1};
}

void Scene::setRectScale(NodeId id, Vec3 s) {
    auto* r = Ops::part(*this, id, &Node::rect, "setRectScale: the node has no rect part");
    if (r && assign(r->scale, s)) touch(id, kChangedRect);
}

void Scene::setRenderData(NodeId id, std::string data) {
    Node* n = Ops::need(*this, id, "setRenderData: the node is dead");
    if (n) n->render = std::move(data);
}

const std::string& Scene::renderData(NodeId id) const {
    const Node* n = Ops::need(*this, id, "renderData of a dead node");
    return n ? n->render : kNoString;
}

// --- change list ---

std::vector<ChangeRecord> Scene::drainChanges() {
    std::vector<ChangeRecord> out;
    out.reserve(changes_.size());
    for (const ChangeRecord& r : changes_) {
        // Cleared for blanked records too. A leftover position would make the next touch index
        // into the emptied changes_.
        changeSlot_[r.id.index] = 0;
        if (r.bits != 0) out.push_back(r);
    }
    changes_.clear();
    // Only now may removed slots take new nodes: within one frame's list an index names one node.
    free_.insert(free_.end(), pendingFree_.rbegin(), pendingFree_.rend());
    // The reversed insert puts the earliest removed slot at the back, where make takes from: slots
    // removed as 5, 6, 7 are appended as 7, 6, 5, and 5 is reused first.
    pendingFree_.clear();
    return out;
}

bool Scene::hasChanges() const {
    // Blanked records do not count, so a node created and removed between drains leaves nothing to
    // report.
    return std::any_of(changes_.begin(), changes_.end(), [](const ChangeRecord& r) { return r.bits != 0; });
}

std::vector<NodeId> Scene::allNodes() const {
    std::vector<NodeId> out;
    for (uint32_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (n.alive && !n.templ) out.push_back({i, n.generation});
    }
    // Slot order is not creation order once slots are reused. If slot 1 of three was freed and
    // refilled, the slots hold seq 0, 3, 2, and sorting gives 0, 2, 3.
    std::sort(out.begin(), out.end(), [this](NodeId a, NodeId b) { return nodes_[a.index].seq < nodes_[b.index].seq; });
    return out;
}

std::vector<NodeId> Scene::subtree(NodeId root) const {
    std::vector<NodeId> out;
    // A dead root still counts as valid here, so it is reported and gives an empty list; only an
    // id with no index selects the whole scene.
    if (root.valid()) {
        if (Ops::need(*this, root, "subtree of a dead node")) Ops::collect(*this, root, out);
        return out;
    }
    for (NodeId r : roots_) Ops::collect(*this, r, out);
    for (NodeId t : templates_) Ops::collect(*this, t, out);
    return out;
}

}  // namespace th
