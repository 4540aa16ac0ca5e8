#pragma once
// The change list as the web renderer reads it: 32-bit little-endian words that stay in wasm
// memory and are read there with typed arrays. Numbers travel as their bits, so nothing on the
// per-frame path prints or parses a number; the only text is the strings that changed.
//
//   message: [kWireMagic, recordCount, wordCount] record...
//   record:  [index, generation, bits], then what `bits` selects, in this order:
//     kChangedRemoved    nothing more
//     kChangedCreated    string name, string render (the content's render hints, as JSON text)
//     kChangedActive     [active 0|1]
//     kChangedParent     [parentIndex | kWireNone, parentGeneration, siblingIndex]
//     kChangedLabel      string text, f32 fontSize
//     kChangedButton     [1 interactable | 2 enabled | 4 has an arg], i32 arg, string click
//     kChangedSlider     f32 value, f32 max
//     kChangedImage      string sprite
//     kChangedAnimator   [flagCount], then per flag: string name, [on 0|1]
//     kChangedTransform  f32 position xyz, rotation xyzw, scale xyz (all local)
//     kChangedRect       f32 position xyz, scale xyz (local)
//     kChangedScroll     [contentIndex | kWireNone, contentGeneration, scrolling 0|1]
//     kChangedSound      string clip, f32 volume, [plays] (more plays than last seen: play again)
//   string:  [byteCount], then its UTF-8 bytes, zero-padded to a whole word.
// A creation record also sets kChangedActive, kChangedParent and the bit of every part the node
// has. Records come in the order of rendererOrder(); the JSON view (scene_json.hpp) carries the
// same records for people and tests.
#include <cstdint>
#include <vector>

#include "platform/scene.hpp"

namespace th {

inline constexpr uint32_t kWireMagic = 0x54484331;  // "THC1": the format's version
inline constexpr uint32_t kWireNone = UINT32_MAX;   // no parent, no scroll content

// The drained records as the renderer applies them: in first-touch order, except that a node
// attached to a parent created in the same frame follows the parent's creation record; records
// of nodes that died unseen are dropped.
std::vector<ChangeRecord> rendererOrder(const Scene& scene, const std::vector<ChangeRecord>& records);

// Writes one message into `out` (cleared first, its capacity kept for the next frame).
void encodeChanges(const Scene& scene, const std::vector<ChangeRecord>& records, std::vector<uint32_t>& out);
// Every alive non-template node as a creation record, parents before children.
void encodeFullScene(const Scene& scene, std::vector<uint32_t>& out);

// encodeFullScene a part at a time, for a host that hands its thread back between parts: the
// same words once step() returns true. The scene must not change until then.
class FullSceneEncoder {
public:
    FullSceneEncoder(const Scene& scene, std::vector<uint32_t>& out);
    // Appends up to `nodes` more records; true when the message is complete.
    bool step(size_t nodes);

private:
    void push(const std::vector<NodeId>& nodes);  // the next to write, in the list's order

    const Scene& scene_;
    std::vector<uint32_t>& out_;
    std::vector<NodeId> pending_;  // the nodes still to write, the next one last
    size_t count_ = 0;
};

}  // namespace th
