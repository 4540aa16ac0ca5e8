#include "ads/ads_sc.hpp"

#include "core/main_script.hpp"

namespace th {

void AdsSC::IronSouselInititalize() { ++initialisations; }

void AdsSC::RewardAdsShow() {
    // No ad network yet: an ad is never ready.
    MSSC->Nehvatka_Text.setText(MSSC->text("Реклама еще не готова", "Wait for the ad to load"));
    MSSC->NehvatkaVoid();
}

}  // namespace th
