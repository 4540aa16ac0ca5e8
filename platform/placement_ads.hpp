#pragma once
// The web's ad placement API (adBreak / adConfig) behind the game's ad service. The page's side
// (web/src/adnet.js) only calls the network's functions: this adapter tells it what to call
// (commands out) and hears what the network answered (events in), each naming the placement it
// belongs to, so a late answer to a placement that is over cannot reach a newer one.
//
// The network offers a rewarded video by calling beforeReward(showAdFn) on an open 'reward'
// placement, so one is kept open whenever none is showing: its offer is the game's "a rewarded
// video is ready", and show() calls showAdFn (always from the player's own tap: the game shows
// a rewarded video only from a button). An interstitial is a 'next' placement ('browse' when a
// menu closed) opened at the game's own closes; the network may still decline it, which is no
// ad, not a failed one. Only one placement is open at a time: opening an interstitial gives up
// the open reward offer, and a new one is opened once the interstitial is over.
//
// Every wait has an end, counted in page seconds by tick() (which runs while the game is paused
// for an ad): a network that never answers, never shows or never ends its ad leaves the game as
// with no ad.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ads.hpp"

namespace th {

// How a placement ended (placementInfo.breakStatus); an unknown text is Other.
enum class BreakStatus : uint8_t {
    NotReady,
    Timeout,
    Invalid,
    Error,
    NoAdPreloaded,
    FrequencyCapped,
    Ignored,
    Other,
    Dismissed,
    Viewed
};
BreakStatus breakStatusFromText(std::string_view text);
const char* breakStatusText(BreakStatus status);

// What the network said: adConfig's onReady; the script could not load (offline, blocked);
// and the placement callbacks.
enum class PlacementEvent : uint8_t {
    Ready,
    Unavailable,
    BeforeReward,
    BeforeAd,
    AfterAd,
    AdViewed,
    AdDismissed,
    BreakDone
};

// What the page is asked to call.
struct PlacementCommand {
    enum class Kind : uint8_t {
        Start,         // load the network (`personalised`), then adConfig({preloadAdBreaks: 'on', sound: `on`})
        Sound,         // adConfig({sound: on ? 'on' : 'off'})
        Personalised,  // requestNonPersonalizedAds = on ? 0 : 1
        Break,         // adBreak({type, name}) for placement `id`
        ShowAd,        // showAdFn() of placement `id`
    };
    Kind kind;
    uint32_t id = 0;
    std::string_view type;      // Break: "reward", "next" or "browse"
    std::string_view name;      // Break: the placement's name
    bool on = false;            // Start (sound), Sound, Personalised
    bool personalised = false;  // Start
};

class PlacementAdNetwork : public AdService {
public:
    // Where the commands go (a plain function and its context: the page's side, or a test's log).
    using Sink = void (*)(void* context, const PlacementCommand&);
    // Seconds of page time each wait may last before the adapter stops waiting.
    static constexpr double kAnswerSeconds = 10;     // an opened interstitial, or a tapped offer, until its ad starts
    static constexpr double kAdSeconds = 180;        // an ad on screen until it ends
    static constexpr double kDoneSeconds = 5;        // afterAd until adBreakDone
    static constexpr double kOfferWaitSeconds = 60;  // an open reward placement that makes no offer
    static constexpr double kRetrySeconds = 2;       // after a declined reward placement, doubling...
    static constexpr double kRetryMaxSeconds = 60;   // ...up to this

    PlacementAdNetwork(Sink sink, void* context) : sink_(sink), context_(context) {}

    void setMuteVideosWhenCallsMuted(bool) override {}
    // Loads the network (once): the game asks only once the player's consent is known.
    void initialize(std::string_view appKey, AdTypeSet types) override;
    void setRewardedVideoListener(RewardedVideoListener* l) override { rewarded_ = l; }
    void setInterstitialListener(InterstitialListener* l) override { interstitial_ = l; }
    bool canShow(AdType type) const override;
    void show(AdType type) override;

    // From the page.
    void event(PlacementEvent e, uint32_t id = 0, BreakStatus status = BreakStatus::Other);
    // Page seconds, also while the game is paused.
    void tick(double seconds);
    // The game's sound (effects or music on) and whether ads may be personalised (the player's
    // consent); each is passed on when it changes, the sound not while an ad has the game muted.
    void setSound(bool on);
    void setPersonalised(bool on);
    // The operation that is running: its name names an interstitial it opens ('browse' for the
    // settings and shop menus, 'next' for the others).
    void setPlacementName(std::string_view operation) { placementName_ = operation; }

    // An ad is on screen (beforeAd until afterAd, or its placement's end): the game is paused.
    bool adOnScreen() const { return onScreen_ != 0; }
    bool started() const { return started_; }
    bool ready() const { return ready_; }
    bool unavailable() const { return unavailable_; }
    // The open placements, for tests: "none", "waiting", "offered" or "showing".
    const char* rewardState() const;
    const char* interstitialState() const;

private:
    enum class Open : uint8_t { None, Waiting, Offered, Showing };
    struct Placement {
        Open state = Open::None;
        uint32_t id = 0;
        double waited = 0;   // page seconds in the current step
        bool ad = false;     // beforeAd came
        bool after = false;  // afterAd came
        bool viewed = false;
        bool dismissed = false;
    };
    void send(PlacementCommand c) {
        if (sink_) sink_(context_, c);
    }
    void openReward();
    void end(Placement& p, bool reward, BreakStatus status);
    static const char* stateText(Open s);

    Sink sink_;
    void* context_;
    RewardedVideoListener* rewarded_ = nullptr;
    InterstitialListener* interstitial_ = nullptr;
    bool started_ = false, ready_ = false, unavailable_ = false;
    bool sound_ = true, soundSent_ = true, personalised_ = false, personalisedSent_ = false;
    uint32_t nextId_ = 1;
    uint32_t onScreen_ = 0;  // the placement whose ad is on screen
    double onScreenFor_ = 0;
    Placement reward_, interstitialPlacement_;
    double retryIn_ = -1;  // page seconds until a reward placement is opened; negative: none due
    double retryDelay_ = kRetrySeconds;
    std::string placementName_;
};

}  // namespace th
