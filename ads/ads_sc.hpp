#pragma once
// The ad adapter. Until an ad network is wired in, no ad is ever ready: a rewarded request
// shows the "wait for the ad" notice and grants nothing.
#include <cstdint>

namespace th {

class MainScript;

class AdsSC {
public:
    int32_t AgreementInt = 0;
    bool AgreementBool = false;
    int32_t initialisations = 0;  // times the service was initialised this run

    MainScript* MSSC = nullptr;

    void IronSouselInititalize();
    void RewardAdsShow();

    template <class V>
    void reflect(V& v) {
        v("AgreementInt", AgreementInt);
        v("AgreementBool", AgreementBool);
        v("initialisations", initialisations);
    }
};

}  // namespace th
