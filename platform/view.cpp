#include "platform/view.hpp"

namespace th {

bool nodeHasParts(const Scene& scene, NodeId id, uint32_t needs) {
    if (!scene.alive(id)) return false;
    struct Need {
        uint32_t bit;
        bool present;
    };
    const Need parts[] = {
        {kChangedLabel, scene.label(id) != nullptr},     {kChangedButton, scene.button(id) != nullptr},
        {kChangedSlider, scene.slider(id) != nullptr},   {kChangedImage, scene.image(id) != nullptr},
        {kChangedAnimator, scene.animator(id) != nullptr}, {kChangedTransform, scene.transform(id) != nullptr},
        {kChangedRect, scene.rect(id) != nullptr},       {kChangedScroll, scene.scroll(id) != nullptr},
        {kChangedSound, scene.sound(id) != nullptr},
    };
    for (const Need& n : parts) {
        if ((needs & n.bit) && !n.present) return false;
    }
    return true;
}

}  // namespace th
