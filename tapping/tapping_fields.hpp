#pragma once
// The controller's fields that belong to tapping/: the view handles of the tap button, the tap
// upgrade row, the floating label, the automatic tapper and the tap boost, and the tutorial
// pointers the tap operations advance, and the tap state (the tap value, its upgrade's price, the
// automatic tapper's seconds left).
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/view.hpp"

namespace th {
// A handle filled at run time (the floating label spawned last), so binding leaves it alone.
using SpawnedLabelRef = std::optional<LabelRef>;
}  // namespace th

#define TH_TAPPING_FIELDS(X)                                                           \
    /* state: the tap value and its upgrade, the automatic tapper and the tap boost */ \
    X(float, TapCost, 100)                                                             \
    X(int32_t, TapCostAdsInd, 1)                                                       \
    X(std::string, TapCostString, {})                                                  \
    X(int32_t, CostTapBoost, 0)                                                        \
    X(int32_t, zvuktype, 0)                                                            \
    X(bool, AutoTapBool, false)                                                        \
    X(bool, TapBoostBool, false)                                                       \
    X(int32_t, zDADTF, 0)                                                              \
    /* view handles: tap and tap upgrade */                                            \
    X(SpawnedLabelRef, TapText, {})                                                    \
    X(TemplateRef, TapPrefabText, {})                                                  \
    X(TransformRef, TapSpot1, {})                                                      \
    X(LabelRef, TapCost_Text, {})                                                      \
    X(LabelRef, FixTapCost_Text, {})                                                   \
    X(NodeRef, TapBoostCostPanel, {})                                                  \
    X(NodeRef, TapBoostFreePanel, {})                                                  \
    X(SoundRef, KirkaSound, {})                                                        \
    X(SoundRef, KirkaSound2, {})                                                       \
    X(NodeRef, TapButton_Animator, {})                                                 \
    X(NodeRef, BoostStrelka, {})                                                       \
    X(NodeRef, ObuchPanel_4, {})                                                       \
    X(NodeRef, ObuchPanel_5, {})                                                       \
    X(ButtonRef, BoostMenuButon, {})                                                   \
    /* view handles: auto-tap and tap boost */                                         \
    X(ButtonRef, TapButton, {})                                                        \
    X(ImageRef, TapImage, {})                                                          \
    X(NodeRef, TapOblast, {})                                                          \
    X(AnimatorRef, TapAnimator, {})                                                    \
    X(ButtonRef, AutoTapButton, {})                                                    \
    X(ImageRef, AutoTapButtonImage, {})                                                \
    X(std::string, AutoTapImageIdle, "autotap_idle")                                   \
    X(std::string, AutoTapImagePress, "autotap_press")                                 \
    X(NodeRef, AlmazButton, {})                                                        \
    X(NodeRef, TimerTap, {})                                                           \
    X(LabelRef, TimerTapText, {})

// The fields of this folder the content's "settings" may set: S(name).
#define TH_TAPPING_SETTINGS(S) \
    S(AutoTapImageIdle)        \
    S(AutoTapImagePress)
