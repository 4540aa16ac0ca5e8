#pragma once
// The effects that bring a newly built piece into place: a drop from above and a growth from a
// quarter of its size. Each lives on a copy of its template and removes that copy when done.
#include <cstdint>

#include "core/effect.hpp"
#include "platform/fields.hpp"
#include "platform/view.hpp"

// The drop effect's fields.
#define TH_SPAWN_SC_FIELDS(X)   \
    X(TransformRef, Object, {}) \
    X(float, Speed, 0.2f)       \
    X(Vec3, Position, {})       \
    X(bool, running, false)     \
    X(SoundRef, BuildSound, {}) \
    X(int32_t, Zvuk, 0)         \
    X(int32_t, Yvisota, 3)

// The drop effect's fields the content may preset, in "components": {"SpawnSC": {...}}.
#define TH_SPAWN_SC_PRESETS(S) S(Speed) S(Yvisota)

// The growth effect's fields.
#define TH_SPAWN_SIZE_SC_FIELDS(X) \
    X(TransformRef, Object, {})    \
    X(float, Speed, 0)             \
    X(Vec3, SizeNeed, {})          \
    X(float, Size, 0)              \
    X(bool, running, false)        \
    X(SoundRef, BuildSound, {})    \
    X(int32_t, Zvuk, 0)

// The growth effect's fields the content may preset, in "components": {"SpawnSizeSC": {...}}.
#define TH_SPAWN_SIZE_SC_PRESETS(S) S(Speed)

namespace th {

class SpawnSC : public Effect {
public:
    TH_SPAWN_SC_FIELDS(TH_FIELD_MEMBER)

    void StartVoid();
    void fixedTick() override;

    TH_REFLECT_FIELDS(TH_SPAWN_SC_FIELDS(TH_FIELD_VISIT))
};

class SpawnSizeSC : public Effect {
public:
    TH_SPAWN_SIZE_SC_FIELDS(TH_FIELD_MEMBER)

    void StartVoid();
    void fixedTick() override;

    TH_REFLECT_FIELDS(TH_SPAWN_SIZE_SC_FIELDS(TH_FIELD_VISIT))
};

}  // namespace th
