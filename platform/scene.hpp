#pragma once
// The retained scene graph: our stand-in for an engine's scene. Nodes live in a slot array and
// are addressed by generational ids, so a removed node's id can never reach a newer node.
// Every setter that changes a value records the node and the changed part in the change list,
// which a renderer drains once per frame; a setter given the current value records nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace th {

struct NodeId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(const NodeId&, const NodeId&) = default;
};

// Bits of a change record; one record per node and frame, with the bits of every part touched.
enum ChangeBit : uint32_t {
    kChangedCreated = 1u << 0,
    kChangedRemoved = 1u << 1,
    kChangedActive = 1u << 2,
    kChangedParent = 1u << 3,
    kChangedLabel = 1u << 4,
    kChangedButton = 1u << 5,
    kChangedSlider = 1u << 6,
    kChangedImage = 1u << 7,
    kChangedAnimator = 1u << 8,
    kChangedTransform = 1u << 9,
    kChangedRect = 1u << 10,
    kChangedScroll = 1u << 11,
    kChangedSound = 1u << 12,
};

struct LabelPart {
    std::string text{};
    float fontSize = 0;
    friend bool operator==(const LabelPart&, const LabelPart&) = default;
};
struct ButtonPart {
    bool interactable = true;
    bool enabled = true;       // the component itself switched on or off
    std::string click{};       // public operation a tap invokes; empty = none
    std::optional<int> arg{};  // its int argument, where it takes one
    friend bool operator==(const ButtonPart&, const ButtonPart&) = default;
};
struct SliderPart {
    float value = 0;
    float max = 1;
    friend bool operator==(const SliderPart&, const SliderPart&) = default;
};
struct ImagePart {
    std::string sprite{};
    friend bool operator==(const ImagePart&, const ImagePart&) = default;
};
struct AnimatorPart {
    std::map<std::string, bool, std::less<>> flags{};
    friend bool operator==(const AnimatorPart&, const AnimatorPart&) = default;
};
struct TransformPart {
    Vec3 position{};      // local
    Quat rotation{};      // local
    Vec3 scale{1, 1, 1};  // local
    friend bool operator==(const TransformPart&, const TransformPart&) = default;
};
struct RectPart {
    Vec3 position{};      // local
    Vec3 scale{1, 1, 1};  // local
    friend bool operator==(const RectPart&, const RectPart&) = default;
};
struct ScrollPart {
    NodeId content{};
    bool scrolling = true;
    friend bool operator==(const ScrollPart&, const ScrollPart&) = default;
};
struct SoundPart {
    std::string clip{};
    float volume = 1;
    uint32_t plays = 0;  // times played from the start; the renderer plays each new one
    friend bool operator==(const SoundPart&, const SoundPart&) = default;
};

struct ChangeRecord {
    NodeId id;
    uint32_t bits = 0;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- structure ---
    NodeId create(std::string name, NodeId parent = {});
    // Removes the node and its whole subtree; ids of removed nodes stop being alive.
    void remove(NodeId id);
    bool alive(NodeId id) const;
    // The alive, non-template node in a slot (the renderer's "id"); invalid when there is none.
    NodeId idAt(uint32_t index) const;
    // The first alive node with this name in creation order (templates excluded); invalid if none.
    NodeId find(std::string_view name) const;
    // Every alive node with this name, templates and their children included, in creation order.
    const std::vector<NodeId>& named(std::string_view name) const;
    const std::string& name(NodeId id) const;
    NodeId parent(NodeId id) const;
    const std::vector<NodeId>& children(NodeId id) const;  // invalid id: the top-level nodes
    // Re-parents keeping the local values; siblingIndex < 0 appends, otherwise inserts there
    // (clamped to the child count).
    void setParent(NodeId id, NodeId parent, int siblingIndex = -1);
    int siblingIndex(NodeId id) const;
    size_t nodeCount() const;  // alive nodes

    // Templates are detached subtrees that are never drawn and never found by name; spawning
    // deep-copies one (names and parts) under a parent, active as the template is.
    NodeId createTemplate(std::string name);
    bool isTemplate(NodeId id) const;
    NodeId findTemplate(std::string_view name) const;
    NodeId instantiate(NodeId templ, NodeId parent);

    // --- activity ---
    void setActive(NodeId id, bool active);
    bool activeSelf(NodeId id) const;
    bool activeInHierarchy(NodeId id) const;

    // --- parts ---
    // add* attaches a part with its first values; on a node that has the part already it
    // replaces the values. Either way the change is recorded, and nothing mutable is handed out:
    // after this, a part changes only through the recording setters below.
    void addLabel(NodeId id, LabelPart first = {});
    void addButton(NodeId id, ButtonPart first = {});
    void addSlider(NodeId id, SliderPart first = {});
    void addImage(NodeId id, ImagePart first = {});
    void addAnimator(NodeId id, AnimatorPart first = {});
    void addTransform(NodeId id, TransformPart first = {});
    void addRect(NodeId id, RectPart first = {});
    void addScroll(NodeId id, ScrollPart first = {});
    void addSound(NodeId id, SoundPart first = {});

    // Read access; nullptr when the node lacks the part.
    const LabelPart* label(NodeId id) const;
    const ButtonPart* button(NodeId id) const;
    const SliderPart* slider(NodeId id) const;
    const ImagePart* image(NodeId id) const;
    const AnimatorPart* animator(NodeId id) const;
    const TransformPart* transform(NodeId id) const;
    const RectPart* rect(NodeId id) const;
    const ScrollPart* scroll(NodeId id) const;
    const SoundPart* sound(NodeId id) const;

    // --- setters (no-ops that record nothing when the value is unchanged) ---
    void setText(NodeId id, std::string_view text);
    void setFontSize(NodeId id, float size);
    void setInteractable(NodeId id, bool on);
    void setButtonEnabled(NodeId id, bool on);
    void setSliderValue(NodeId id, float value);
    void setSliderMax(NodeId id, float max);
    void setSprite(NodeId id, std::string_view sprite);
    void setBool(NodeId id, std::string_view flag, bool value);
    bool getBool(NodeId id, std::string_view flag) const;  // absent flag reads false
    void setScrollContent(NodeId id, NodeId content);
    void setScrolling(NodeId id, bool on);
    void play(NodeId id);  // always records: playing again restarts the sound
    void setVolume(NodeId id, float volume);

    // --- transforms (nodes without a transform part behave as identity) ---
    Vec3 localPosition(NodeId id) const;
    void setLocalPosition(NodeId id, Vec3 p);
    Vec3 worldPosition(NodeId id) const;
    void setWorldPosition(NodeId id, Vec3 p);
    Quat localRotation(NodeId id) const;
    void setLocalRotation(NodeId id, Quat q);
    Quat worldRotation(NodeId id) const;
    void setWorldRotation(NodeId id, Quat q);
    Vec3 eulerAngles(NodeId id) const;             // world, degrees in [0, 360)
    void setEulerAngles(NodeId id, Vec3 degrees);  // world
    Vec3 localScale(NodeId id) const;
    void setLocalScale(NodeId id, Vec3 s);

    // --- layout rects ---
    Vec3 rectPosition(NodeId id) const;
    void setRectPosition(NodeId id, Vec3 p);
    Vec3 rectScale(NodeId id) const;
    void setRectScale(NodeId id, Vec3 s);

    // Renderer-only description of a node (its look: style, mesh, sprite sheet...), opaque to the
    // game, copied with templates; set once at load, so it records no change of its own.
    void setRenderData(NodeId id, std::string data);
    const std::string& renderData(NodeId id) const;

    // --- change list ---
    // Every record since the last drain, in the order nodes were first touched. Records of
    // removed nodes carry kChangedRemoved (a node created and removed within one frame is dropped).
    std::vector<ChangeRecord> drainChanges();
    bool hasChanges() const;

    // All alive non-template nodes in creation order (for full snapshots and tests).
    std::vector<NodeId> allNodes() const;
    // Every alive node, templates included, with `root` first and then its subtree depth-first
    // (an invalid root: every top-level tree, then every template).
    std::vector<NodeId> subtree(NodeId root) const;

private:
    struct Node;
    struct Ops;  // private helpers, defined with Node
    Node& at(NodeId id);
    const Node& at(NodeId id) const;
    void touch(NodeId id, uint32_t bits);

    std::vector<Node> nodes_;
    std::vector<uint32_t> free_;
    std::vector<ChangeRecord> changes_;
    std::vector<uint32_t> changeSlot_;  // per node index: position in changes_ + 1, 0 = none
    std::vector<NodeId> roots_;
    std::vector<NodeId> templates_;      // template roots, in creation order
    std::vector<uint32_t> pendingFree_;  // slots freed this frame, reusable after the next drain
    std::map<std::string, std::vector<NodeId>, std::less<>> byName_;  // creation order per name
    uint64_t nextSeq_ = 0;
};

}  // namespace th
