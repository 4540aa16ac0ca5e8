#pragma once
// The controller's fields of the prize wheel and the currency exchange: their state, windows,
// labels, sounds, the wheel's turning and the rays behind the two wheel windows.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <cstdint>

#include "platform/view.hpp"
#include "rewards/spin_wheel_sc.hpp"
#include "rewards/window_spin_sc.hpp"

#define TH_WHEEL_FIELDS(X)                                                             \
    /* state: the exchange's rates and free deal, the wheel's spins and last sector */ \
    X(int32_t, MoneyObmenKoef_1, 205000)                                               \
    X(int32_t, MoneyObmenKoef_2, 2000000)                                              \
    X(int32_t, MoneyObmenKoef_3, 10100000)                                             \
    X(int32_t, MoneyObmenKoef_4, 24300000)                                             \
    X(int32_t, FreeObmen, 1)                                                           \
    X(int32_t, FreeSpin, 0)                                                            \
    X(int32_t, RuletkaRandom, 0)                                                       \
    X(bool, RuletkaActiveBool, false)                                                  \
    X(int32_t, RuletkaPrizeInt, 0) /* the win window's prize, of its face's kind */    \
    /* view handles: the prize wheel and its win window */                             \
    X(AnimatorRef, RuletkaMenuAnimator, {})                                            \
    X(AnimatorRef, SpinAnimator, {})                                                   \
    X(NodeRef, Spin_UI_Blocker, {})                                                    \
    X(NodeRef, FreeSpinButton, {})                                                     \
    X(LabelRef, FreeSpinText, {})                                                      \
    X(AnimatorRef, RuletkaWinMenuAnimator, {})                                         \
    X(NodeRef, RWM_DoubleMoney, {})                                                    \
    X(NodeRef, RWM_Money, {})                                                          \
    X(NodeRef, RWM_PremMoney, {})                                                      \
    X(LabelRef, RWM_DoubleMoneyPrize_Text, {})                                         \
    X(LabelRef, RWM_MoneyPrizeText, {})                                                \
    X(LabelRef, RWM_PremMoneyPrize_Text, {})                                           \
    X(SoundRef, SpinSound, {})                                                         \
    X(SpinWheelSC, Spin_SC, {})                                                        \
    X(WindowSpinSC, RuletkaWindowSpin_SC, {})                                          \
    X(WindowSpinSC, RuletkaWinWindowSpin_SC, {})                                       \
    /* view handles: the exchange and the shop's deals */                              \
    X(AnimatorRef, ObmenMenuAnimator, {})                                              \
    X(AnimatorRef, ShopMenuAnimator, {})                                               \
    X(LabelRef, MoneyObmen_1_Text, {})                                                 \
    X(LabelRef, MoneyObmen_2_Text, {})                                                 \
    X(LabelRef, MoneyObmen_3_Text, {})                                                 \
    X(LabelRef, MoneyObmen_4_Text, {})                                                 \
    X(NodeRef, FreeObmenPanel, {})                                                     \
    X(NodeRef, StrelkaObmen, {})                                                       \
    /* tutorial pointers the exchange hides or shows */                                \
    X(NodeRef, ObmenButton_Animator, {})                                               \
    X(NodeRef, ObuchPanel_2, {})                                                       \
    X(NodeRef, Build1Button_Animator, {})
