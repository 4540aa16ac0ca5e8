#pragma once
// The controller's fields that belong to ads: the ad adapter component.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include "ads/ads_manager.hpp"
#include "platform/view.hpp"

#define TH_ADS_FIELDS(X) \
    X(AdsManager, ADS_SC, {})

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_ADS_SETTINGS(S)
