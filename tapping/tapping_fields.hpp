#pragma once
// The controller's fields that belong to tapping/: the view handles of the tap button, the tap
// upgrade row, the floating label, the automatic tapper and the tap boost, and the tutorial
// pointers the tap operations advance. The tap state itself (TapCost, zDADTF, ...) is saved
// state and lives with the other saved fields in core.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <optional>
#include <string>

#include "platform/view.hpp"

namespace th {
// A handle filled at run time (the floating label spawned last), so binding leaves it alone.
using SpawnedLabelRef = std::optional<LabelRef>;
}  // namespace th

#define TH_TAPPING_FIELDS(X)                                \
    /* view handles: tap and tap upgrade */                 \
    X(SpawnedLabelRef, TapText, {})                         \
    X(TemplateRef, TapPrefabText, {})                       \
    X(TransformRef, TapSpot1, {})                           \
    X(LabelRef, TapCost_Text, {})                           \
    X(LabelRef, FixTapCost_Text, {})                        \
    X(NodeRef, TapBoostCostPanel, {})                       \
    X(NodeRef, TapBoostFreePanel, {})                       \
    X(SoundRef, KirkaSound, {})                             \
    X(SoundRef, KirkaSound2, {})                            \
    X(NodeRef, TapButton_Animator, {})                      \
    X(NodeRef, BoostStrelka, {})                            \
    X(NodeRef, ObuchPanel_4, {})                            \
    X(NodeRef, ObuchPanel_5, {})                            \
    X(ButtonRef, BoostMenuButon, {})                        \
    /* view handles: auto-tap and tap boost */              \
    X(ButtonRef, TapButton, {})                             \
    X(ImageRef, TapImage, {})                               \
    X(NodeRef, TapOblast, {})                               \
    X(AnimatorRef, TapAnimator, {})                         \
    X(ButtonRef, AutoTapButton, {})                         \
    X(ImageRef, AutoTapButtonImage, {})                     \
    X(std::string, AutoTapImageIdle, "autotap_idle")        \
    X(std::string, AutoTapImagePress, "autotap_press")      \
    X(NodeRef, AlmazButton, {})                             \
    X(NodeRef, TimerTap, {})                                \
    X(LabelRef, TimerTapText, {})

// The fields of this folder the content's "settings" may set: S(name).
#define TH_TAPPING_SETTINGS(S) \
    S(AutoTapImageIdle)       \
    S(AutoTapImagePress)
