/*
 * Runs a simulated ad service as a small state machine: a slot per ad type goes from idle to
 * loading to ready, and at most one ad is on screen. Calls to update move load timers and the
 * countdown, while the host ends an ad through finish, close or fail, since a countdown at zero
 * removes nothing by itself. Ending an ad starts the next load of its type. Listeners are called
 * synchronously from inside these methods and may be null, in which case the state still changes.
 */
#include "platform/demo_ads.hpp"

#include <cmath>

namespace th {

namespace {

// Loads and countdowns end when the remaining time is within rounding of zero: frame lengths
// such as 1/60 s do not add up exactly to whole seconds.
constexpr double kSlack = 1e-9;

// The names must stay in the order of the Slot enum, because state() passes the slot cast to an
// int and nothing checks the range.
const char* slotName(int slot) {
    static const char* kNames[] = {"idle", "loading", "ready"};
    return kNames[slot];
}

}  // namespace

void DemoAdNetwork::initialize(std::string_view appKey, AdTypeSet types) {
    // A real network takes one initialisation per run; a second one changes nothing.
    if (initialised_) return;
    // Set before the loop, since requestLoad does nothing until the network is initialised.
    initialised_ = true;
    appKey_ = std::string(appKey);
    types_ = types;
    for (AdType t : {AdType::Interstitial, AdType::RewardedVideo})
        if (types_.has(t)) requestLoad(t);
    ++revision_;
}

bool DemoAdNetwork::canShow(AdType type) const {
    return initialised_ && !onScreen_ && slots_[index(type)] == Slot::Ready;
}

// Starts the wait even when fill is off; loadEnded then decides between an ad and a failure. With
// a zero load time the load event is delivered before this returns.
void DemoAdNetwork::requestLoad(AdType type) {
    if (!initialised_ || !types_.has(type)) return;
    slots_[index(type)] = Slot::Loading;
    loadLeft_[index(type)] = config_.loadSeconds;
    if (config_.loadSeconds <= kSlack) loadEnded(type);
}

// The slot is settled before the event goes out, so a listener calling canShow sees the result. An
// unfilled slot goes idle and update does not retry it.
void DemoAdNetwork::loadEnded(AdType type) {
    bool filled = config_.fill[index(type)];
    slots_[index(type)] = filled ? Slot::Ready : Slot::Idle;
    ++revision_;
    if (type == AdType::RewardedVideo) {
        if (!rewarded_) return;
        if (filled) rewarded_->onRewardedVideoLoaded(false);
        else rewarded_->onRewardedVideoFailedToLoad();
    } else {
        if (!interstitial_) return;
        if (filled) interstitial_->onInterstitialLoaded(false);
        else interstitial_->onInterstitialFailedToLoad();
    }
}

void DemoAdNetwork::update(double dt) {
    if (dt <= 0) return;
    for (AdType t : {AdType::Interstitial, AdType::RewardedVideo}) {
        if (slots_[index(t)] != Slot::Loading) continue;
        loadLeft_[index(t)] -= dt;
        if (loadLeft_[index(t)] <= kSlack) loadEnded(t);
    }
    if (onScreen_ && secondsLeft_ > 0) {
        // Whole seconds are compared so that the revision grows once per displayed number, not per
        // frame: going from 4.01 to 3.99 changes the ceiling from 5 to 4, while 3.99 to 3.97
        // changes nothing.
        double before = std::ceil(secondsLeft_ - kSlack);
        secondsLeft_ = secondsLeft_ - dt <= kSlack ? 0 : secondsLeft_ - dt;
        if (std::ceil(secondsLeft_ - kSlack) != before) ++revision_;
    }
}

void DemoAdNetwork::setFill(AdType type, bool on) {
    config_.fill[index(type)] = on;
    Slot& slot = slots_[index(type)];
    // Turning fill on skips the load time, and an ad already ready is not announced again.
    if (on && initialised_ && types_.has(type) && slot != Slot::Ready) {
        slot = Slot::Loading;
        loadEnded(type);
    } else if (!on && slot != Slot::Idle) {
        // This also cancels a load in progress, without a failure event.
        slot = Slot::Idle;
        ++revision_;
    }
}

void DemoAdNetwork::showFailed(AdType type) {
    if (type == AdType::RewardedVideo) {
        if (rewarded_) rewarded_->onRewardedVideoShowFailed();
    } else if (interstitial_) {
        interstitial_->onInterstitialShowFailed();
    }
}

void DemoAdNetwork::show(AdType type) {
    if (!canShow(type)) return showFailed(type);
    if (config_.failShows) {
        requestLoad(type);  // the ad is spent; the next one loads
        return showFailed(type);
    }
    // The slot is emptied and the screen taken before the shown event, so canShow is false for
    // both types inside the listener.
    slots_[index(type)] = Slot::Idle;
    onScreen_ = type;
    secondsLeft_ = config_.videoSeconds;
    ++revision_;
    if (type == AdType::RewardedVideo) {
        if (rewarded_) rewarded_->onRewardedVideoShown();
    } else if (interstitial_) {
        interstitial_->onInterstitialShown();
    }
}

// The screen is cleared and the next ad requested before the events go out, so a listener
// that asks the network sees it as it will stay.
void DemoAdNetwork::endOnScreen() {
    // Copied first, because the reset clears the type that requestLoad needs.
    AdType type = *onScreen_;
    onScreen_.reset();
    secondsLeft_ = 0;
    ++revision_;
    requestLoad(type);
}

// Does not look at the countdown, so the host must decide when the video has ended.
bool DemoAdNetwork::finish() {
    if (!onScreen_) return false;
    AdType type = *onScreen_;
    endOnScreen();
    if (type == AdType::RewardedVideo) {
        if (!rewarded_) return true;
        rewarded_->onRewardedVideoFinished(1.0, "reward");
        rewarded_->onRewardedVideoClosed(true);
    } else if (interstitial_) {
        interstitial_->onInterstitialClosed();
    }
    return true;
}

bool DemoAdNetwork::close() {
    if (!onScreen_) return false;
    AdType type = *onScreen_;
    endOnScreen();
    if (type == AdType::RewardedVideo) {
        if (rewarded_) rewarded_->onRewardedVideoClosed(false);
    } else if (interstitial_) {
        interstitial_->onInterstitialClosed();
    }
    return true;
}

bool DemoAdNetwork::fail() {
    if (!onScreen_) return false;
    AdType type = *onScreen_;
    endOnScreen();
    showFailed(type);
    return true;
}

nlohmann::json DemoAdNetwork::state() const {
    using nlohmann::json;
    json types = json::array();
    json out{{"network", "demo"},
             {"initialised", initialised_},
             {"muteWithCalls", muteWithCalls_},
             {"appKey", appKey_},
             {"failShows", config_.failShows}};
    for (AdType t : {AdType::Interstitial, AdType::RewardedVideo}) {
        if (initialised_ && types_.has(t)) types.push_back(adTypeName(t));
        out[adTypeName(t)] = json{{"ready", canShow(t)},
                                  {"fill", config_.fill[index(t)]},
                                  {"load", slotName(static_cast<int>(slots_[index(t)]))}};
    }
    out["types"] = types;
    if (onScreen_) {
        // Rounded up like the countdown in update: 4.2 seconds left reads 5, and 0 appears only at
        // the end.
        out["onScreen"] =
            json{{"type", adTypeName(*onScreen_)}, {"secondsLeft", static_cast<int>(std::ceil(secondsLeft_ - kSlack))}};
    } else {
        out["onScreen"] = nullptr;
    }
    return out;
}

DemoAdTexts demoAdTexts(bool russian, int seconds) {
    std::string n = std::to_string(seconds);
    if (russian)
        return {"Реклама", "Демо-видео", "Досмотрите до конца, чтобы получить награду", "Закрыть",
                "Осталось " + n + " с"};
    return {"Advertisement", "Demo video", "Watch to the end to get the reward", "Close", "Ends in " + n + " s"};
}

}  // namespace th
