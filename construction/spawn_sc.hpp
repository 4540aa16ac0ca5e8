#pragma once
// The effects that bring a newly built piece into place: a drop from above and a growth from a
// quarter of its size. Each lives on a copy of its template and removes that copy when done.
#include <cstdint>

#include "platform/view.hpp"

namespace th {

class Effect {
public:
    virtual ~Effect() = default;
    virtual void fixedTick() = 0;
    NodeRef node;       // the spawned carrier node
    bool finished = false;
};

class SpawnSC : public Effect {
public:
    TransformRef Object;
    float Speed = 0.2f;
    Vec3 Position;
    bool running = false;
    SoundRef BuildSound;
    int32_t Zvuk = 0;
    int32_t Yvisota = 3;

    void StartVoid();
    void fixedTick() override;

    template <class V>
    void reflect(V& v) {
        v("Object", Object);
        v("Speed", Speed);
        v("Position", Position);
        v("running", running);
        v("Zvuk", Zvuk);
        v("Yvisota", Yvisota);
    }
};

class SpawnSizeSC : public Effect {
public:
    TransformRef Object;
    float Speed = 0;
    Vec3 SizeNeed;
    float Size = 0;
    bool running = false;
    SoundRef BuildSound;
    int32_t Zvuk = 0;

    void StartVoid();
    void fixedTick() override;

    template <class V>
    void reflect(V& v) {
        v("Object", Object);
        v("Speed", Speed);
        v("SizeNeed", SizeNeed);
        v("Size", Size);
        v("running", running);
        v("Zvuk", Zvuk);
    }
};

}  // namespace th
