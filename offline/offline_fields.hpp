#pragma once
// The state of offline/: the limits, their upgrades' prices and the income owed, the
// offline-time measurer, and the view handles of the offline-income window and of its two
// upgrade rows. The controller holds it as its member `offline`; the other features reach it
// only through the operations and readers offline/ declares in the controller.
// Rows: X(type, name, initial); see platform/fields.hpp. Saved rows carry their saved key's
// range beside them: S(type, name, initial, lo, hi), the key being the field's own name.
#include <cstdint>
#include <string>
#include <vector>

#include "offline/time_sc.hpp"
#include "platform/fields.hpp"
#include "platform/view.hpp"

// The saved limits and prices. Each only grows from its first value, so a damaged 0 cannot make
// the upgrades free; the bounds name core/saved.hpp's constants, read where the table is made.
#define TH_OFFLINE_SAVED_FIELDS(S)                         \
    S(int32_t, OfflineTimeSeconds, 600, 600, kIntMax)      \
    S(float, OfflineDohodLimit, 10, 10, kFloatMax)         \
    S(int32_t, OfflineBoostDohodCost, 2000, 2000, kIntMax) \
    S(int32_t, OfflineBoostTimeCost, 2000, 2000, kIntMax)

#define TH_OFFLINE_FIELDS(X)                                                                \
    /* state: the income owed */                                                            \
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

namespace th {

// Offline's state, composed into the controller as `offline`. Its fields keep their own names:
// the controller's reflection visits them in place, so each view handle binds to the node of its
// name and the hosts' queries find it by that name.
struct OfflineState {
    TH_OFFLINE_SAVED_FIELDS(TH_SAVED_FIELD_MEMBER)
    TH_OFFLINE_FIELDS(TH_FIELD_MEMBER)

    TH_REFLECT_FIELDS(TH_OFFLINE_SAVED_FIELDS(TH_SAVED_FIELD_VISIT) TH_OFFLINE_FIELDS(TH_FIELD_VISIT))
};

}  // namespace th
