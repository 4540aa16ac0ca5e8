// The floating tap label: drift, random size, one second of life.
#include "tapping/tap_visual_sc.hpp"

namespace th {

void TapVisualSC::Start(Random& random) {
    SpeedX = random.range(SpeedX_Min, SpeedX_Max);
    SpeedY = random.range(SpeedY_Min, SpeedY_Max);
    const float s = random.range(0.8f, 1.0f);
    // One factor on all three axes keeps the text's proportions.
    if (node.bound()) TransformRef(node.scene(), node.id()).setLocalScale({s, s, s});
    TH_START(routines_, IE);
}

Routine TapVisualSC::IE() {
    co_await wait(1);
    // The node may already be gone; finished is set either way, which stops fixedTick.
    if (node.bound()) node.scene().remove(node.id());
    finished = true;
    TH_STOP(routines_, IE);
}

void TapVisualSC::fixedTick() {
    if (finished || !node.bound()) return;
    TransformRef t(node.scene(), node.id());
    // The drift follows the label's own rotation, and the speeds count per tick, not per second.
    t.setPosition(t.position() + t.rotation().rotate({SpeedX, SpeedY, 0}));
}

}  // namespace th
