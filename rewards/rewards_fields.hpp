#pragma once
// The controller's fields that belong to rewards/: the state and the view handles of the daily
// calendar, the coin and gem prize windows and double income, and those of the wheel and the
// exchange (rewards/wheel_fields.hpp).
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/view.hpp"
#include "rewards/wheel_fields.hpp"

namespace th {
using DailyRewardArray = std::array<int32_t, 7>;
}  // namespace th

#define TH_REWARDS_FIELDS(X)                                                       \
    /* state: the prize windows' amounts, the daily calendar, double income */     \
    X(float, MoneyKoef, 0)                                                         \
    X(int32_t, PremPrizeInt, 0)                                                    \
    /* what the coin and double-income prize windows show and pay, each its own */ \
    X(float, MoneyPrizeKoef, 0)                                                    \
    X(int32_t, DoubleMoneyPrizeInt, 0)                                             \
    X(int32_t, DayReward, 0)                                                       \
    X(DailyRewardArray, DailyRewardBox, {})                                        \
    X(std::string, date, {})                                                       \
    X(std::string, dateNew, {})                                                    \
    X(int32_t, PremAdsInt, 0)                                                      \
    X(int32_t, DoubleTime, 0)                                                      \
    X(int32_t, DM_Koef, 0)                                                         \
    X(int32_t, FreeDM, 1)                                                          \
    /* view handles: the daily calendar */                                         \
    X(NodeRef, DailyMenuReward, {})                                                \
    X(std::vector<NodeRef>, DailyPanelBox_Type_2, {})                              \
    X(std::vector<NodeRef>, DailyPanelBox_Type_3, {})                              \
    /* view handles: the coin and gem prize windows */                             \
    X(AnimatorRef, MoneyPrizeMenuAnimator, {})                                     \
    X(LabelRef, MoneyPrizeText, {})                                                \
    X(AnimatorRef, PremMoneyPrizeMenuAnimator, {})                                 \
    X(LabelRef, PremMoneyPrizeText, {})                                            \
    /* view handles: double income */                                              \
    X(AnimatorRef, DoubleMoneyMenuAnimator, {})                                    \
    X(AnimatorRef, DoubleMoneyPrizeMenuAnimator, {})                               \
    X(LabelRef, DoubleMoneyPrizeText, {})                                          \
    X(LabelRef, DoubleTimeText, {})                                                \
    X(NodeRef, FreeDMPanel, {})                                                    \
    X(NodeRef, StrelkaDoubleMenu, {})                                              \
    X(NodeRef, DoubleMoneButton_Animator, {})                                      \
    X(SoundRef, WindowSound, {})                                                   \
    TH_WHEEL_FIELDS(X)

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_REWARDS_SETTINGS(S)
