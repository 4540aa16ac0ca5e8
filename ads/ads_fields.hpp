#pragma once
// The controller's fields that belong to ads: the reward tag of the rewarded video asked for,
// the interstitial's due flag, the last offer, the ad adapter component and the view handles of
// the ad offer (its button on the main screen and its window).
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "platform/view.hpp"

#define TH_ADS_FIELDS(X)                                                                       \
    /* state: the reward tag asked for, the interstitial due, the last offer */                \
    X(std::string, AdsString, {})                                                              \
    X(int32_t, AdsReady, 0)                                                                    \
    X(int32_t, AdsRandom, 0)                                                                   \
    X(AdsManager, ADS_SC, {})                                                                  \
    /* view handles: the ad offer */                                                           \
    X(AnimatorRef, AdsPredlAnimator, {})                                                       \
    X(AnimatorRef, AdsPredlMenuAnimator, {})                                                   \
    X(std::vector<NodeRef>, AdsPredlBox, {})                                                   \
    X(std::vector<NodeRef>, AdsPredlIconsBox, {})                                              \
    X(LabelRef, DropBoxTextAlmaz, {})                                                          \
    X(LabelRef, DropBoxTextMoney, {})                                                          \
    /* the drop offer's amounts, kept apart from the pending prizes until its ad is watched */ \
    X(float, DropMoneyKoef, 0)                                                                 \
    X(int32_t, DropPremInt, 0)

// The fields of this folder the content's "settings" may set: S(name).
#define TH_ADS_SETTINGS(S) S(AdsReady)
