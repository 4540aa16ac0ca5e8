/*
 * Fails every show at once, telling the matching listener when one is registered.
 */
#include "platform/ads.hpp"

namespace th {

void NoAdService::show(AdType type) {
    if (type == AdType::RewardedVideo) {
        if (rewarded_) rewarded_->onRewardedVideoShowFailed();
    } else if (interstitial_) {
        interstitial_->onInterstitialShowFailed();
    }
}

}  // namespace th
