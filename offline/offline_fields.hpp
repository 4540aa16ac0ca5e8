#pragma once
// The controller's fields that belong to offline/: the limits, their upgrades' prices and the
// income owed, the offline-time measurer, and the view handles of the offline-income window and
// of its two upgrade rows.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <cstdint>
#include <string>
#include <vector>

#include "offline/time_sc.hpp"
#include "platform/view.hpp"

#define TH_OFFLINE_FIELDS(X)                                                                \
    /* state: the offline limits, their upgrades' prices, the income owed */                \
    X(int32_t, OfflineTimeSeconds, 600)                                                     \
    X(float, OfflineDohodLimit, 10)                                                         \
    X(int32_t, OfflineBoostDohodCost, 2000)                                                 \
    X(int32_t, OfflineBoostTimeCost, 2000)                                                  \
    X(float, Dohod, 0)                                                                      \
    /* the open window's absence: the "LastSession" it began at and the seconds it shows */ \
    X(std::string, OfflineSince, {})                                                        \
    X(int32_t, OfflineShownSeconds, 0)                                                      \
    X(TimeSc, TSC, {})                                                                      \
    /* view handles: the offline-income window */                                           \
    X(NodeRef, OfflineDohodMenu, {})                                                        \
    X(AnimatorRef, OfflineDohodAnimator, {})                                                \
    X(LabelRef, OfflineRealTimeText, {})                                                    \
    X(LabelRef, OfflineIncomeText, {})                                                      \
    X(std::vector<NodeRef>, CoinsOfflineDohod, {})                                          \
    /* view handles: the percentage and time upgrades */                                    \
    X(LabelRef, OfflineDohod_BoostButton_Text, {})                                          \
    X(LabelRef, OfflineDohod_Text, {})                                                      \
    X(LabelRef, OfflineDohod_BoostCost_Text, {})                                            \
    X(LabelRef, OfflineTime_BoostButton_Text, {})                                           \
    X(LabelRef, OfflineTime_Text, {})                                                       \
    X(LabelRef, OfflineTime_BoostCost_Text, {})                                             \
    X(std::vector<NodeRef>, CoinsOfflineLimit, {})                                          \
    X(NodeRef, OfflineDohodBoost_CostPanel, {})                                             \
    X(NodeRef, OfflineDohodBoost_FreePanel, {})                                             \
    X(NodeRef, OfflineTimeBoost_CostPanel, {})                                              \
    X(NodeRef, OfflineTimeBoost_FreePanel, {})

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_OFFLINE_SETTINGS(S)
