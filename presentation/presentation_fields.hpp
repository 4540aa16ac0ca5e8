#pragma once
// The controller's fields that belong to presentation: the menu rays, the view handles of
// notices and collect animations, and the tutorial's panels and the buttons it reveals.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include "platform/view.hpp"
#include "presentation/ui_anim_sc.hpp"

#define TH_PRESENTATION_FIELDS(X)                           \
    X(UiAnimSC, UiAnim_SC, {})                              \
    /* view handles: notices and collect animations */      \
    X(LabelRef, Nehvatka_Text, {})                          \
    X(AnimatorRef, NehvatkaAnimator, {})                    \
    X(AnimatorRef, CoinTakeAnimator, {})                    \
    X(SoundRef, CoinsTakeSound2, {})                        \
    X(AnimatorRef, AlmazTakeAnimator, {})                   \
    X(SoundRef, AlmazTakeSound, {})                         \
    /* view handles: the tutorial (its other pointers and panels live with their screens) */ \
    X(NodeRef, ObuchPanel_1, {})                            \
    X(NodeRef, LuchiTapButton, {})                          \
    X(NodeRef, BoostButton, {})                             \
    X(NodeRef, PremAdsButton, {})                           \
    X(NodeRef, ObmenButton, {})                             \
    X(NodeRef, DoubleTimeButton, {})                        \
    X(NodeRef, SpinButton, {})

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_PRESENTATION_SETTINGS(S)
