/*
 * Backs the handles to scene nodes with a printable name, a misuse message and a test of the parts
 * a node carries. Field names are interned, so a plain pointer to one can be kept.
 */
#include "platform/view.hpp"

#include <set>

#include "platform/misuse.hpp"

namespace th {

// Gives `name()` something lasting to refer to when the handle is unbound.
const std::string& NodeRef::emptyText() {
    static const std::string kEmpty;
    return kEmpty;
}

const std::string& NodeRef::name() const { return bound() ? scene_->name(id_) : emptyText(); }

// The order matters: a null scene can't be asked whether the node is alive, and only a live node
// is asked for its name.
void NodeRef::reportUnusable(const char* what) const {
    std::string m = fieldName();
    if (!scene_) {
        m += " used before it was bound";
    } else if (!scene_->alive(id_)) {
        m += " used after its node was removed";
    } else {
        m += ": node '" + scene_->name(id_) + "' lacks the part this call needs";
    }
    misuse(m + " (" + what + ")");
}

const char* internFieldName(std::string_view name) {
    // Names are few (one per bound handle) and live as long as the program.
    static std::set<std::string, std::less<>> names;
    // Set elements don't move on later inserts, so earlier pointers stay valid.
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return it->c_str();
}

bool nodeHasParts(const Scene& scene, NodeId id, uint32_t needs) {
    if (!scene.alive(id)) return false;
    struct Need {
        uint32_t bit;
        bool present;
    };
    const Need parts[] = {
        {kChangedLabel, scene.label(id) != nullptr},       {kChangedButton, scene.button(id) != nullptr},
        {kChangedSlider, scene.slider(id) != nullptr},     {kChangedImage, scene.image(id) != nullptr},
        {kChangedAnimator, scene.animator(id) != nullptr}, {kChangedTransform, scene.transform(id) != nullptr},
        {kChangedRect, scene.rect(id) != nullptr},         {kChangedScroll, scene.scroll(id) != nullptr},
        {kChangedSound, scene.sound(id) != nullptr},
    };
    // Every requested bit must be present: label plus image fails on a label-only node. Zero
    // `needs` passes for any live node.
    for (const Need& n : parts) {
        if ((needs & n.bit) && !n.present) return false;
    }
    return true;
}

}  // namespace th
