#pragma once
// The ad adapter: the one component that talks to the advertising service. It initialises the
// service for the running platform, shows rewarded videos and interstitials, keeps the game
// silent while an ad plays, and turns the service's events into game actions.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ads.hpp"

namespace th {

class MainScript;

class AdsManager : public RewardedVideoListener, public InterstitialListener {
public:
    AdsManager() = default;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;
    ~AdsManager() override;

    MainScript* Main_SC = nullptr;
    int32_t AgreementInt = 0;
    bool AgreementBool = false;
    bool rewardfinish_Bool = false;
    bool zvukVkl = false;
    // The application keys of the build, one per platform; settings of the content.
    std::string AppKeyAndroid;
    std::string AppKeyIos;
    int32_t initialisations = 0;  // calls of IronSouselInititalize this run

    void IronSouselInititalize();
    void RewardAdsShow();
    void InterserstitalAdsShow();

    void onRewardedVideoLoaded(bool precached) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoFinished(double amount, std::string_view name) override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoExpired() override;
    void onRewardedVideoClicked() override;
    void onInterstitialLoaded(bool precached) override;
    void onInterstitialFailedToLoad() override;
    void onInterstitialShown() override;
    void onInterstitialShowFailed() override;
    void onInterstitialClosed() override;
    void onInterstitialClicked() override;
    void onInterstitialExpired() override;

    template <class V>
    void reflect(V& v) {
        v("AgreementInt", AgreementInt);
        v("AgreementBool", AgreementBool);
        v("rewardfinish_Bool", rewardfinish_Bool);
        v("zvukVkl", zvukVkl);
        v("AppKeyAndroid", AppKeyAndroid);
        v("AppKeyIos", AppKeyIos);
        v("initialisations", initialisations);
    }

private:
    AdService& service() const;
    void silenceAudio();
    void restoreAudio();

    AdService* listeningTo_ = nullptr;  // the service this adapter is registered with
};

}  // namespace th
