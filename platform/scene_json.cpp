/*
 * Renders scene state as JSON, either for a drained list of change records or for the whole tree.
 * changeJson puts the records in rendererOrder and hands them to recordJson, which picks the
 * removed, created or partial form; fullSceneJson starts at the roots and uses the created form
 * throughout. A record carries just an id and bits, so the values are read from the scene at call
 * time, and addParts supplies the part objects for both paths.
 */
#include "platform/scene_json.hpp"

#include "platform/scene_wire.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace th {

using nlohmann::json;

json jsonNumber(float v) {
    if (!std::isfinite(v)) return nullptr;  // JSON has no NaN or infinity
    // The bound lies just under 2^53, so the cast fits int64_t and the integer stays exact as a
    // double too. 3.0f becomes 3, and -0.0f becomes plain 0.
    if (v == std::trunc(v) && std::fabs(v) < 9e15f) return static_cast<int64_t>(v);
    // The shortest digits that read back as this float (the JSON library's own float printer,
    // run at float precision), widened to the double nearest them so that they print as such.
    char buf[64];
    // The printer writes no terminator, so one byte of the buffer is held back for it; strtod
    // needs it.
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf - 1, v);
    *end = '\0';
    // Widening 9.3f directly would print as 9.300000190734863; reading the digits "9.3" as a
    // double prints 9.3.
    return std::strtod(buf, nullptr);
}

json jsonVec(Vec3 v) { return json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)}); }

namespace {

// A dead node or a template reads as null, the same rule Writer::ref applies in the binary form.
json idOrNull(const Scene& scene, NodeId id) {
    return scene.alive(id) && !scene.isTemplate(id) ? json(id.index) : json(nullptr);
}

// Adds the part objects selected by `bits` that the node has.
void addParts(const Scene& scene, NodeId id, uint32_t bits, json& out) {
    if (bits & kChangedLabel) {
        if (const LabelPart* p = scene.label(id))
            out["label"] = {{"text", p->text}, {"fontSize", jsonNumber(p->fontSize)}};
    }
    if (bits & kChangedButton) {
        if (const ButtonPart* p = scene.button(id)) {
            out["button"] = {{"interactable", p->interactable},
                             {"enabled", p->enabled},
                             {"click", p->click},
                             {"arg", p->arg ? json(*p->arg) : json(nullptr)}};
        }
    }
    if (bits & kChangedSlider) {
        if (const SliderPart* p = scene.slider(id))
            out["slider"] = {{"value", jsonNumber(p->value)}, {"max", jsonNumber(p->max)}};
    }
    if (bits & kChangedImage) {
        if (const ImagePart* p = scene.image(id)) out["image"] = {{"sprite", p->sprite}};
    }
    if (bits & kChangedAnimator) {
        if (const AnimatorPart* p = scene.animator(id)) {
            // Starts as an object so that an animator without flags gives {} and not null.
            json flags = json::object();
            for (const auto& [flag, on] : p->flags) flags[flag] = on;
            out["animator"] = std::move(flags);
        }
    }
    if (bits & kChangedTransform) {
        if (const TransformPart* p = scene.transform(id)) {
            const Quat& q = p->rotation;
            out["transform"] = {
                {"position", jsonVec(p->position)},
                {"quaternion", json::array({jsonNumber(q.x), jsonNumber(q.y), jsonNumber(q.z), jsonNumber(q.w)})},
                {"scale", jsonVec(p->scale)}};
        }
    }
    if (bits & kChangedRect) {
        if (const RectPart* p = scene.rect(id))
            out["rect"] = {{"position", jsonVec(p->position)}, {"scale", jsonVec(p->scale)}};
    }
    if (bits & kChangedScroll) {
        if (const ScrollPart* p = scene.scroll(id)) {
            out["scroll"] = {{"content", idOrNull(scene, p->content)}, {"scrolling", p->scrolling}};
        }
    }
    if (bits & kChangedSound) {
        if (const SoundPart* p = scene.sound(id)) {
            out["sound"] = {{"clip", p->clip}, {"volume", jsonNumber(p->volume)}, {"plays", p->plays}};
        }
    }
}

// The full mask is fine for any node, because addParts checks each part's pointer and skips the
// parts the node lacks.
constexpr uint32_t kAllParts = kChangedLabel | kChangedButton | kChangedSlider | kChangedImage | kChangedAnimator |
                               kChangedTransform | kChangedRect | kChangedScroll | kChangedSound;

json createdJson(const Scene& scene, NodeId id) {
    json out = {{"id", id.index}, {"gen", id.generation}, {"created", true}, {"name", scene.name(id)}};
    out["parent"] = idOrNull(scene, scene.parent(id));
    out["sibling"] = scene.siblingIndex(id);
    out["active"] = scene.activeSelf(id);
    const std::string& render = scene.renderData(id);
    // Parsing runs with exceptions off: malformed text comes back as a discarded value, which the
    // next line turns into null, the same result as empty text.
    json parsed = render.empty() ? json(nullptr) : json::parse(render, nullptr, false);
    out["render"] = parsed.is_discarded() ? json(nullptr) : std::move(parsed);
    addParts(scene, id, kAllParts, out);
    return out;
}

json recordJson(const Scene& scene, const ChangeRecord& r) {
    // Removal is tested first, so a record with both the removed and created bits is written as a
    // removal, and the scene is not asked about a node that may be gone.
    if (r.bits & kChangedRemoved) return {{"id", r.id.index}, {"gen", r.id.generation}, {"removed", true}};
    // The creation form carries the complete state, so any other bits in the record add nothing.
    if (r.bits & kChangedCreated) return createdJson(scene, r.id);
    json out = {{"id", r.id.index}, {"gen", r.id.generation}};
    if (r.bits & kChangedActive) out["active"] = scene.activeSelf(r.id);
    if (r.bits & kChangedParent) {
        out["parent"] = idOrNull(scene, scene.parent(r.id));
        out["sibling"] = scene.siblingIndex(r.id);
    }
    addParts(scene, r.id, r.bits, out);
    return out;
}

// Pre-order walk: the node is appended before the recursion, which puts parents ahead of children.
// The recursion goes as deep as the tree.
void appendTree(const Scene& scene, NodeId id, json& out) {
    out.push_back(createdJson(scene, id));
    for (NodeId c : scene.children(id)) appendTree(scene, c, out);
}

}  // namespace

json changeJson(const Scene& scene, const std::vector<ChangeRecord>& records) {
    json out = json::array();
    // The result can be shorter than `records`, since rendererOrder drops nodes that died without
    // a removal record.
    for (const ChangeRecord& r : rendererOrder(scene, records)) out.push_back(recordJson(scene, r));
    return out;
}

json fullSceneJson(const Scene& scene) {
    json out = json::array();
    for (NodeId root : scene.children({})) appendTree(scene, root, out);
    return out;
}

}  // namespace th
