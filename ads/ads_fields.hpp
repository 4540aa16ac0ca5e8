#pragma once
// The controller's fields that belong to ads: the ad adapter component and the view handles of
// the ad offer (its button on the main screen and its window). The due flag AdsReady and the
// last offer AdsRandom are among core's fields.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <vector>

#include "ads/ads_manager.hpp"
#include "platform/view.hpp"

#define TH_ADS_FIELDS(X)                                    \
    X(AdsManager, ADS_SC, {})                               \
    /* view handles: the ad offer */                        \
    X(AnimatorRef, AdsPredlAnimator, {})                    \
    X(AnimatorRef, AdsPredlMenuAnimator, {})                \
    X(std::vector<NodeRef>, AdsPredlBox, {})                \
    X(std::vector<NodeRef>, AdsPredlIconsBox, {})           \
    X(LabelRef, DropBoxTextAlmaz, {})                       \
    X(LabelRef, DropBoxTextMoney, {})                       \
    /* the drop offer's amounts, kept apart from the pending prizes until its ad is watched */ \
    X(float, DropMoneyKoef, 0)                              \
    X(int32_t, DropPremInt, 0)

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_ADS_SETTINGS(S)
