/*
 * Encodes scene state as a flat message of 32-bit words. begin lays down a three-word header,
 * writeRecord appends one node at a time through Writer, and finish fills in the counts once they
 * are known. encodeChanges does this for drained records after rendererOrder has sorted them,
 * while FullSceneEncoder walks the tree with an explicit stack so that the work can be split over
 * several step calls. Values come from the scene at encoding time, not from the records.
 */
#include "platform/scene_wire.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace th {

namespace {

struct Writer {
    std::vector<uint32_t>& w;

    void u(uint32_t v) { w.push_back(v); }
    void i(int32_t v) { w.push_back(static_cast<uint32_t>(v)); }
    void f(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        w.push_back(bits);
    }
    void vec(Vec3 v) {
        f(v.x);
        f(v.y);
        f(v.z);
    }
    void str(std::string_view s) {
        u(static_cast<uint32_t>(s.size()));
        size_t at = w.size();
        // Rounds the byte count up to whole words and zero-fills them: 5 bytes take (5 + 3) / 4 =
        // 2 words, the last 3 bytes staying zero. The length word before them still says 5.
        w.resize(at + (s.size() + 3) / 4, 0);
        if (!s.empty()) std::memcpy(w.data() + at, s.data(), s.size());
    }
    // Templates are never drawn, so a reference into one reads as none.
    void ref(const Scene& scene, NodeId id) {
        bool drawn = scene.alive(id) && !scene.isTemplate(id);
        // Both words are written even for no reference, so the field keeps a fixed width.
        u(drawn ? id.index : kWireNone);
        u(drawn ? id.generation : 0);
    }
};

uint32_t partsOf(const Scene& scene, NodeId id) {
    uint32_t bits = 0;
    if (scene.label(id)) bits |= kChangedLabel;
    if (scene.button(id)) bits |= kChangedButton;
    if (scene.slider(id)) bits |= kChangedSlider;
    if (scene.image(id)) bits |= kChangedImage;
    if (scene.animator(id)) bits |= kChangedAnimator;
    if (scene.transform(id)) bits |= kChangedTransform;
    if (scene.rect(id)) bits |= kChangedRect;
    if (scene.scroll(id)) bits |= kChangedScroll;
    if (scene.sound(id)) bits |= kChangedSound;
    return bits;
}

// The fields carry no tags, so the order of the blocks below is the format itself: moving one
// shifts everything a reader decodes after it.
void writeRecord(Writer& w, const Scene& scene, NodeId id, uint32_t bits) {
    w.u(id.index);
    w.u(id.generation);
    if (bits & kChangedRemoved) {
        w.u(kChangedRemoved);
        return;
    }
    uint32_t parts = partsOf(scene, id);
    // Masking with the parts the node has now clears the bit of a part that is no longer there.
    // The blocks below rely on this when they dereference part pointers unchecked. A creation
    // ignores the incoming bits and selects the full state.
    bits = (bits & kChangedCreated) ? kChangedCreated | kChangedActive | kChangedParent | parts
                                    : bits & (kChangedActive | kChangedParent | parts);
    w.u(bits);
    if (bits & kChangedCreated) {
        w.str(scene.name(id));
        w.str(scene.renderData(id));
    }
    if (bits & kChangedActive) w.u(scene.activeSelf(id) ? 1 : 0);
    if (bits & kChangedParent) {
        w.ref(scene, scene.parent(id));
        w.i(scene.siblingIndex(id));
    }
    if (bits & kChangedLabel) {
        const LabelPart* p = scene.label(id);
        w.str(p->text);
        w.f(p->fontSize);
    }
    if (bits & kChangedButton) {
        const ButtonPart* p = scene.button(id);
        // An interactable, disabled button with an arg gives 1 | 4 = 5. The arg word follows in
        // any case, as 0 when there is none, so bit 4 is what tells a missing arg from an arg of
        // 0.
        w.u((p->interactable ? 1u : 0u) | (p->enabled ? 2u : 0u) | (p->arg ? 4u : 0u));
        w.i(p->arg.value_or(0));
        w.str(p->click);
    }
    if (bits & kChangedSlider) {
        const SliderPart* p = scene.slider(id);
        w.f(p->value);
        w.f(p->max);
    }
    if (bits & kChangedImage) w.str(scene.image(id)->sprite);
    if (bits & kChangedAnimator) {
        const AnimatorPart* p = scene.animator(id);
        w.u(static_cast<uint32_t>(p->flags.size()));
        for (const auto& [flag, on] : p->flags) {
            w.str(flag);
            w.u(on ? 1 : 0);
        }
    }
    if (bits & kChangedTransform) {
        const TransformPart* p = scene.transform(id);
        w.vec(p->position);
        w.f(p->rotation.x);
        w.f(p->rotation.y);
        w.f(p->rotation.z);
        w.f(p->rotation.w);
        w.vec(p->scale);
    }
    if (bits & kChangedRect) {
        const RectPart* p = scene.rect(id);
        w.vec(p->position);
        w.vec(p->scale);
    }
    if (bits & kChangedScroll) {
        const ScrollPart* p = scene.scroll(id);
        w.ref(scene, p->content);
        w.u(p->scrolling ? 1 : 0);
    }
    if (bits & kChangedSound) {
        const SoundPart* p = scene.sound(id);
        w.str(p->clip);
        w.f(p->volume);
        w.u(p->plays);
    }
}

void begin(std::vector<uint32_t>& out) {
    out.clear();
    // The two zeros hold the places of the record and word counts, which finish overwrites by
    // position.
    out.insert(out.end(), {kWireMagic, 0, 0});
}

void finish(std::vector<uint32_t>& out, size_t records) {
    out[1] = static_cast<uint32_t>(records);
    // The word count includes the header, so a message without records has 3 words.
    out[2] = static_cast<uint32_t>(out.size());
}

}  // namespace

std::vector<ChangeRecord> rendererOrder(const Scene& scene, const std::vector<ChangeRecord>& records) {
    std::vector<ChangeRecord> out;
    out.reserve(records.size());
    // Maps a slot index to the position of its creation record; nodes also marked removed are left
    // out, as they cannot serve as a parent to wait for.
    std::unordered_map<uint32_t, size_t> created;
    for (size_t i = 0; i < records.size(); ++i) {
        if ((records[i].bits & kChangedCreated) && !(records[i].bits & kChangedRemoved))
            created[records[i].id.index] = i;
    }
    std::vector<bool> done(records.size(), false);
    // A lambda cannot name itself, so it receives itself as `self` to recurse. With records
    // [child, parent] both created this frame, emit(0) first emits record 1, giving [parent,
    // child], and the loop then skips 1.
    auto emit = [&](auto& self, size_t i) -> void {
        if (done[i]) return;
        // Marked before the recursion, so a record is emitted at most once and the recursion ends
        // even if records lead back to each other.
        done[i] = true;
        const ChangeRecord& r = records[i];
        bool removed = r.bits & kChangedRemoved;
        if (!removed && !scene.alive(r.id)) return;
        // Only a new or moved node can depend on a parent's creation record; a frame without
        // creations skips the lookups altogether.
        if (!removed && !created.empty() && (r.bits & (kChangedCreated | kChangedParent))) {
            NodeId p = scene.parent(r.id);
            auto hit = p.valid() ? created.find(p.index) : created.end();
            if (hit != created.end()) self(self, hit->second);
        }
        out.push_back(r);
    };
    for (size_t i = 0; i < records.size(); ++i) emit(emit, i);
    return out;
}

void encodeChanges(const Scene& scene, const std::vector<ChangeRecord>& records, std::vector<uint32_t>& out) {
    begin(out);
    Writer w{out};
    std::vector<ChangeRecord> ordered = rendererOrder(scene, records);
    for (const ChangeRecord& r : ordered) writeRecord(w, scene, r.id, r.bits);
    // Counts the ordered list, not `records`, because dropped nodes have no record in the message.
    finish(out, ordered.size());
}

void encodeFullScene(const Scene& scene, std::vector<uint32_t>& out) { FullSceneEncoder(scene, out).step(SIZE_MAX); }

FullSceneEncoder::FullSceneEncoder(const Scene& scene, std::vector<uint32_t>& out) : scene_(scene), out_(out) {
    begin(out_);
    push(scene_.children({}));
}

void FullSceneEncoder::push(const std::vector<NodeId>& nodes) {
    // Pushed in reverse because step takes from the back: for children A, B the stack ends in B,
    // A, and A is written first.
    for (size_t i = nodes.size(); i-- > 0;) pending_.push_back(nodes[i]);
}

// Depth first, parents before children, as the tree lists them.
bool FullSceneEncoder::step(size_t nodes) {
    Writer w{out_};
    for (; nodes > 0 && !pending_.empty(); --nodes) {
        NodeId id = pending_.back();
        pending_.pop_back();
        // The created bit alone is enough; writeRecord expands it to the active, parent and part
        // bits.
        writeRecord(w, scene_, id, kChangedCreated);
        ++count_;
        // The children land on top of the node's remaining siblings, so a whole subtree is written
        // before the next sibling.
        push(scene_.children(id));
    }
    // Refreshed on every call, so the header matches the words written so far, even between parts.
    finish(out_, count_);
    return pending_.empty();
}

}  // namespace th
