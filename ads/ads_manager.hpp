#pragma once
// The ad adapter: the one component that talks to the advertising service. It initialises the
// service for the running platform, shows rewarded videos and interstitials, keeps the game
// silent while an ad plays, and turns the service's events into game actions.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ads.hpp"
#include "platform/fields.hpp"

// The adapter's fields. The application keys of the build, one per platform, are settings of
// the content; `initialisations` counts the calls of IronSouselInititalize this run.
#define TH_ADS_MANAGER_FIELDS(X)      \
    X(int32_t, AgreementInt, 0)       \
    X(bool, AgreementBool, false)     \
    X(bool, rewardfinish_Bool, false) \
    X(bool, zvukVkl, false)           \
    X(std::string, AppKeyAndroid, {}) \
    X(std::string, AppKeyIos, {})     \
    X(int32_t, initialisations, 0)

namespace th {

class MainScript;

class AdsManager : public RewardedVideoListener, public InterstitialListener {
public:
    AdsManager() = default;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;
    ~AdsManager() override;

    MainScript* Main_SC = nullptr;
    TH_ADS_MANAGER_FIELDS(TH_FIELD_MEMBER)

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
    void onInterstitialDeclined() override;
    void onInterstitialClicked() override;
    void onInterstitialExpired() override;

    TH_REFLECT_FIELDS(TH_ADS_MANAGER_FIELDS(TH_FIELD_VISIT))

private:
    AdService& service() const;
    void silenceAudio();
    void restoreAudio();

    AdService* listeningTo_ = nullptr;  // the service this adapter is registered with
};

}  // namespace th
