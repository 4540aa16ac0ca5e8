#pragma once
// The ad adapter. Until an ad network is wired in, no ad is ever ready: a rewarded request
// shows the "wait for the ad" notice and grants nothing.
#include <cstdint>

#include "platform/fields.hpp"

// The ad adapter's fields; `initialisations` counts the times the service was initialised this run.
#define TH_ADS_SC_FIELDS(X) \
    X(int32_t, AgreementInt, 0) \
    X(bool, AgreementBool, false) \
    X(int32_t, initialisations, 0)

namespace th {

class MainScript;

class AdsSC {
public:
    TH_ADS_SC_FIELDS(TH_FIELD_MEMBER)

    MainScript* MSSC = nullptr;

    void IronSouselInititalize();
    void RewardAdsShow();

    TH_REFLECT_FIELDS(TH_ADS_SC_FIELDS(TH_FIELD_VISIT))
};

}  // namespace th
