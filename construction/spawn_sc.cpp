// Drop-in and grow-in: a new piece falls into its place or grows from a quarter of its size,
// then the effect removes its carrier node.
#include "construction/spawn_sc.hpp"

#include "platform/math.hpp"

namespace th {

namespace {

void finish(Effect& e, const SoundRef& sound, int32_t zvuk) {
    if (zvuk == 1 && sound.bound()) sound.play();
    if (e.node.bound()) e.node.scene().remove(e.node.id());
    e.finished = true;
}

}  // namespace

void SpawnSC::StartVoid() {
    Position = Object.position();
    Object.setPosition({Position.x, Position.y + static_cast<float>(Yvisota), Position.z});
    running = true;
}

void SpawnSC::fixedTick() {
    if (!running || finished) return;
    if (!Object.bound()) {  // the piece went away with its house: nothing left to land
        running = false;
        finish(*this, {}, 0);
        return;
    }
    // Compare the computed step, not a read-back through the parents' transforms, so a last
    // move that lands on the resting place is always seen as landed.
    Vec3 next = moveTowards(Object.position(), Position, Speed);
    Object.setPosition(next);
    if (next == Position) {
        running = false;
        finish(*this, BuildSound, Zvuk);
    }
}

void SpawnSizeSC::StartVoid() {
    SizeNeed = Object.localScale();
    Size = 0.25f * SizeNeed.x;
    Object.setLocalScale({Size, Size, Size});
    running = true;
    Speed = (SizeNeed.x - Size) / 15;
}

void SpawnSizeSC::fixedTick() {
    if (!running || finished) return;
    if (!Object.bound()) {
        running = false;
        finish(*this, {}, 0);
        return;
    }
    Size += Speed;
    Object.setLocalScale({Size, Size, Size});
    // A piece of no size (or a mirrored one) would never grow past its target: end it at once.
    if (Size > SizeNeed.x || !(Speed > 0)) {
        Size = SizeNeed.x;
        Object.setLocalScale({Size, Size, Size});
        running = false;
        finish(*this, BuildSound, Zvuk);
    }
}

}  // namespace th
