#pragma once
// The controller's fields that belong to presentation: the menu rays, and the view handles of
// notices, collect animations and the settings toggles.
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
    X(SoundRef, AlmazTakeSound, {})                        \
    /* view handles: the settings toggles, "off" shown while on */ \
    X(NodeRef, ZvukOff_Button, {})                          \
    X(NodeRef, ZvukOn_Button, {})                           \
    X(NodeRef, MusicOff_Button, {})                         \
    X(NodeRef, MusicOn_Button, {})                          \
    X(NodeRef, VibrOff_Button, {})                          \
    X(NodeRef, VibrOn_Button, {})

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_PRESENTATION_SETTINGS(S)
