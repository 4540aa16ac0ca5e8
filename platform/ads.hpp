#pragma once
// The advertising service the game reaches through one adapter: interstitials and rewarded
// videos, initialised with an application key, asked whether an ad can be shown and told to show
// it. Its events reach the listeners on the main thread only; a service whose network answers on
// another thread queues the events and delivers them from `update`.
#include <cstdint>
#include <string_view>

namespace th {

enum class AdType : uint8_t { Interstitial, RewardedVideo };

constexpr const char* adTypeName(AdType t) { return t == AdType::Interstitial ? "interstitial" : "rewarded"; }

// The ad types a service is initialised for.
struct AdTypeSet {
    bool interstitial = false;
    bool rewardedVideo = false;
    constexpr bool has(AdType t) const { return t == AdType::Interstitial ? interstitial : rewardedVideo; }
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool precached) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShown() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoFinished(double amount, std::string_view name) = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;
};

class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void onInterstitialLoaded(bool precached) = 0;
    virtual void onInterstitialFailedToLoad() = 0;
    virtual void onInterstitialShown() = 0;
    virtual void onInterstitialShowFailed() = 0;
    virtual void onInterstitialClosed() = 0;
    // A network that decides only once asked (the web's) turned the interstitial down: no ad was
    // shown, as if none had been loaded when the game asked.
    virtual void onInterstitialDeclined() = 0;
    virtual void onInterstitialClicked() = 0;
    virtual void onInterstitialExpired() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    // Video ads play silently while the device's calls are muted.
    virtual void setMuteVideosWhenCallsMuted(bool on) = 0;
    virtual void initialize(std::string_view appKey, AdTypeSet types) = 0;
    // nullptr unregisters; a listener must unregister before it goes away.
    virtual void setRewardedVideoListener(RewardedVideoListener* listener) = 0;
    virtual void setInterstitialListener(InterstitialListener* listener) = 0;
    // Whether an ad of this type is loaded and may be shown now.
    virtual bool canShow(AdType type) const = 0;
    virtual void show(AdType type) = 0;
    // Called on the main thread once per frame with the frame's game time.
    virtual void update(double) {}
};

// A service with no network behind it: nothing can ever be shown, and a show fails at once.
class NoAdService : public AdService {
public:
    void setMuteVideosWhenCallsMuted(bool) override {}
    void initialize(std::string_view, AdTypeSet) override {}
    void setRewardedVideoListener(RewardedVideoListener* l) override { rewarded_ = l; }
    void setInterstitialListener(InterstitialListener* l) override { interstitial_ = l; }
    bool canShow(AdType) const override { return false; }
    void show(AdType type) override;

private:
    RewardedVideoListener* rewarded_ = nullptr;
    InterstitialListener* interstitial_ = nullptr;
};

}  // namespace th
