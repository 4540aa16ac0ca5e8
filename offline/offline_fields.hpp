#pragma once
// The controller's fields that belong to offline/: the offline-time measurer, and the view
// handles of the offline-income window and of its two upgrade rows. The limits, prices and the
// pending amount are saved state, declared with the rest in core/core_fields.hpp.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <vector>

#include "offline/time_sc.hpp"
#include "platform/view.hpp"

#define TH_OFFLINE_FIELDS(X)                                \
    X(TimeSc, TSC, {})                                      \
    /* view handles: the offline-income window */           \
    X(NodeRef, OfflineDohodMenu, {})                        \
    X(AnimatorRef, OfflineDohodAnimator, {})                \
    X(LabelRef, OfflineRealTimeText, {})                    \
    X(LabelRef, OfflineIncomeText, {})                      \
    X(std::vector<NodeRef>, CoinsOfflineDohod, {})          \
    /* view handles: the percentage and time upgrades */    \
    X(LabelRef, OfflineDohod_BoostButton_Text, {})          \
    X(LabelRef, OfflineDohod_Text, {})                      \
    X(LabelRef, OfflineDohod_BoostCost_Text, {})            \
    X(LabelRef, OfflineTime_BoostButton_Text, {})           \
    X(LabelRef, OfflineTime_Text, {})                       \
    X(LabelRef, OfflineTime_BoostCost_Text, {})             \
    X(std::vector<NodeRef>, CoinsOfflineLimit, {})          \
    X(NodeRef, OfflineDohodBoost_CostPanel, {})             \
    X(NodeRef, OfflineDohodBoost_FreePanel, {})             \
    X(NodeRef, OfflineTimeBoost_CostPanel, {})              \
    X(NodeRef, OfflineTimeBoost_FreePanel, {})

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_OFFLINE_SETTINGS(S)
