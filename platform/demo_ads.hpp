#pragma once
// The demonstration ad network: a stand-in for a real network, for development and for players
// of builds without one. It "loads" an ad of each type some game seconds after initialisation
// and after each show, plays a labelled placeholder video that the host draws, and delivers the
// events a real network delivers, in the real order:
//   rewarded video watched to the end: shown, finished, closed(true)
//   rewarded video closed early:       shown, closed(false)
//   interstitial:                      shown, closed
//   a show that fails:                 show-failed
// Time comes only from `update`, so a run is as deterministic as the frames that drive it.
// Events go to the listeners at once, on the caller's (main) thread.
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads.hpp"

namespace th {

struct DemoAdConfig {
    double loadSeconds = 2.0;   // from a load request to a loaded ad; 0 loads at once
    double videoSeconds = 5.0;  // the placeholder's countdown
    // Whether a load request gets an ad, per type (index by AdType).
    std::array<bool, 2> fill{true, true};
    bool failShows = false;  // every show fails with show-failed
};

class DemoAdNetwork : public AdService {
public:
    explicit DemoAdNetwork(DemoAdConfig config = {}) : config_(config) {}

    void setMuteVideosWhenCallsMuted(bool on) override { muteWithCalls_ = on; }
    void initialize(std::string_view appKey, AdTypeSet types) override;
    void setRewardedVideoListener(RewardedVideoListener* l) override { rewarded_ = l; }
    void setInterstitialListener(InterstitialListener* l) override { interstitial_ = l; }
    bool canShow(AdType type) const override;
    void show(AdType type) override;
    void update(double dt) override;

    // Fill on: an ad of the type is loaded now (once initialised) and after every show. Off: the
    // loaded ad is dropped and no more are loaded until fill is on again.
    void setFill(AdType type, bool on);
    void setFailShows(bool on) { config_.failShows = on; }
    const DemoAdConfig& config() const { return config_; }

    // The ad on screen and the player's side of it. Each returns false when no ad is on screen.
    std::optional<AdType> onScreen() const { return onScreen_; }
    double secondsLeft() const { return secondsLeft_; }
    bool finish();  // played to its end
    bool close();   // closed by the player before its end
    bool fail();    // failed to play

    bool initialised() const { return initialised_; }
    // Grows whenever what a host draws changes (an ad appears or goes, a whole second passes).
    uint64_t revision() const { return revision_; }
    // The network's state, for the hosts' dumps and the page.
    nlohmann::json state() const;

private:
    enum class Slot { Idle, Loading, Ready };
    static size_t index(AdType t) { return static_cast<size_t>(t); }
    void requestLoad(AdType type);
    void loadEnded(AdType type);
    void endOnScreen();
    void showFailed(AdType type);

    DemoAdConfig config_;
    bool initialised_ = false;
    bool muteWithCalls_ = false;
    std::string appKey_;
    AdTypeSet types_;
    std::array<Slot, 2> slots_{Slot::Idle, Slot::Idle};
    std::array<double, 2> loadLeft_{0, 0};
    std::optional<AdType> onScreen_;
    double secondsLeft_ = 0;
    uint64_t revision_ = 0;
    RewardedVideoListener* rewarded_ = nullptr;
    InterstitialListener* interstitial_ = nullptr;
};

// The placeholder's captions, Russian or English.
struct DemoAdTexts {
    const char* label;      // "Advertisement"
    const char* title;      // "Demo video"
    const char* hint;       // rewarded only: what watching to the end gives
    const char* close;      // "Close"
    std::string countdown;  // "Ends in 5 s"
};
DemoAdTexts demoAdTexts(bool russian, int seconds);

}  // namespace th
