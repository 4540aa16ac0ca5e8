#pragma once
// The controller's fields that belong to rewards/: the view handles of the daily calendar, the
// coin and gem prize windows and double income. Their saved state (DayReward, DailyRewardBox,
// date, PremAdsInt, MoneyKoef, PremPrizeInt, DoubleTime, DM_Koef, FreeDM) is among core's fields.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <vector>

#include "platform/view.hpp"
#include "rewards/wheel_fields.hpp"

#define TH_REWARDS_FIELDS(X)                                \
    /* view handles: the daily calendar */                  \
    X(NodeRef, DailyMenuReward, {})                         \
    X(std::vector<NodeRef>, DailyPanelBox_Type_2, {})       \
    X(std::vector<NodeRef>, DailyPanelBox_Type_3, {})       \
    /* view handles: the coin and gem prize windows */      \
    X(AnimatorRef, MoneyPrizeMenuAnimator, {})              \
    X(LabelRef, MoneyPrizeText, {})                         \
    X(AnimatorRef, PremMoneyPrizeMenuAnimator, {})          \
    X(LabelRef, PremMoneyPrizeText, {})                     \
    /* view handles: double income */                       \
    X(AnimatorRef, DoubleMoneyMenuAnimator, {})             \
    X(AnimatorRef, DoubleMoneyPrizeMenuAnimator, {})        \
    X(LabelRef, DoubleMoneyPrizeText, {})                   \
    X(LabelRef, DoubleTimeText, {})                         \
    X(NodeRef, FreeDMPanel, {})                             \
    X(NodeRef, StrelkaDoubleMenu, {})                       \
    X(NodeRef, DoubleMoneButton_Animator, {})               \
    X(SoundRef, WindowSound, {})                            \
    TH_WHEEL_FIELDS(X)

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_REWARDS_SETTINGS(S)
