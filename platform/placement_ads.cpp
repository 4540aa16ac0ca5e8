/*
 * Turns the game's ad calls into commands for the page, and the page's events into listener calls,
 * through two slots: one reward placement and one interstitial. initialize sends Start, the Ready
 * event opens the first reward placement, and show, event and tick then move a slot on until end
 * empties it, tells the listener and opens the next reward. Placement ids start at 1, and 0 stands
 * for none. Timeouts and retries run only inside tick, so it must be called regularly.
 */
#include "platform/placement_ads.hpp"

#include <algorithm>
#include <iterator>

namespace th {

namespace {

// In the enum's order.
constexpr const char* kStatusTexts[] = {"notReady",        "timeout", "invalid", "error",     "noAdPreloaded",
                                        "frequencyCapped", "ignored", "other",   "dismissed", "viewed"};

// The menus; every other close that shows an interstitial moves the game on ('next').
bool isMenuClose(std::string_view operation) { return operation == "SettingsClose" || operation == "ShopMenuClose"; }

}  // namespace

// The table index becomes the enum value, so "timeout" at index 1 gives Timeout: the table and the
// enum must change together. The match is exact, including case.
BreakStatus breakStatusFromText(std::string_view text) {
    for (size_t i = 0; i < std::size(kStatusTexts); ++i)
        if (text == kStatusTexts[i]) return static_cast<BreakStatus>(i);
    return BreakStatus::Other;
}

const char* breakStatusText(BreakStatus status) { return kStatusTexts[static_cast<size_t>(status)]; }

const char* PlacementAdNetwork::stateText(Open s) {
    static const char* kNames[] = {"none", "waiting", "offered", "showing"};
    return kNames[static_cast<size_t>(s)];
}

const char* PlacementAdNetwork::rewardState() const { return stateText(reward_.state); }
const char* PlacementAdNetwork::interstitialState() const { return stateText(interstitialPlacement_.state); }

// Both arguments are ignored. Sound and consent set earlier travel with Start and are noted as
// sent, so setting the same values again sends nothing.
void PlacementAdNetwork::initialize(std::string_view, AdTypeSet) {
    if (started_) return;
    started_ = true;
    soundSent_ = sound_;
    personalisedSent_ = personalised_;
    send({PlacementCommand::Kind::Start, 0, {}, {}, sound_, personalised_});
}

// A reward needs an offer in hand. An interstitial may go ahead over a waiting or offered reward,
// because show gives that one up. A set onScreen_ blocks both.
bool PlacementAdNetwork::canShow(AdType type) const {
    if (!ready_ || onScreen_ != 0) return false;
    if (type == AdType::RewardedVideo)
        return reward_.state == Open::Offered && interstitialPlacement_.state == Open::None;
    return interstitialPlacement_.state == Open::None && reward_.state != Open::Showing;
}

void PlacementAdNetwork::openReward() {
    if (!ready_ || reward_.state != Open::None || interstitialPlacement_.state != Open::None) return;
    retryIn_ = -1;
    reward_ = Placement{.state = Open::Waiting, .id = nextId_++};
    send({PlacementCommand::Kind::Break, reward_.id, "reward", "reward", false, false});
}

void PlacementAdNetwork::show(AdType type) {
    if (!canShow(type)) {
        if (type == AdType::RewardedVideo) {
            if (rewarded_) rewarded_->onRewardedVideoShowFailed();
        } else if (interstitial_) {
            interstitial_->onInterstitialShowFailed();
        }
        return;
    }
    if (type == AdType::RewardedVideo) {
        // Showing starts at the request, before any ad appears; `ad` stays false until BeforeAd,
        // so the 10 s answer limit applies first.
        reward_.state = Open::Showing;
        reward_.waited = 0;
        send({PlacementCommand::Kind::ShowAd, reward_.id, {}, {}, false, false});
        return;
    }
    // The network ends the open reward placement when another opens; its ending is then stale.
    reward_ = Placement{};
    retryIn_ = -1;
    interstitialPlacement_ = Placement{.state = Open::Waiting, .id = nextId_++};
    // The command only views placementName_, so a sink that keeps the name must copy it before the
    // next setPlacementName.
    std::string_view name =
        placementName_.empty() ? std::string_view("interstitial") : std::string_view(placementName_);
    send({PlacementCommand::Kind::Break, interstitialPlacement_.id, isMenuClose(placementName_) ? "browse" : "next",
          name, false, false});
}

void PlacementAdNetwork::event(PlacementEvent e, uint32_t id, BreakStatus status) {
    if (unavailable_) return;
    Placement* p = nullptr;
    bool reward = false;
    if (id != 0 && reward_.state != Open::None && reward_.id == id) {
        p = &reward_;
        reward = true;
    } else if (id != 0 && interstitialPlacement_.state != Open::None && interstitialPlacement_.id == id) {
        p = &interstitialPlacement_;
    }
    switch (e) {
        case PlacementEvent::Ready:
            ready_ = true;
            openReward();
            return;
        case PlacementEvent::Unavailable:
            // The script never came (offline, blocked): as with no network, for the rest of the run.
            ready_ = false;
            unavailable_ = true;
            onScreen_ = 0;
            // Only a reward the player asked for gets an outcome; a waiting or offered one is
            // dropped below without a call to the listener.
            if (reward_.state == Open::Showing) end(reward_, true, BreakStatus::NotReady);
            if (interstitialPlacement_.state != Open::None) end(interstitialPlacement_, false, BreakStatus::NotReady);
            reward_ = Placement{};
            return;
        case PlacementEvent::BeforeReward:
            if (!p || !reward || p->state != Open::Waiting) return;
            p->state = Open::Offered;
            retryDelay_ = kRetrySeconds;
            if (rewarded_) rewarded_->onRewardedVideoLoaded(false);
            return;
        case PlacementEvent::BeforeAd:
            // The network covers the page whichever placement it shows for: the game pauses.
            onScreen_ = id;
            onScreenFor_ = 0;
            // A repeated BeforeAd must not report the ad twice, and a reward still on offer was
            // never asked for with show.
            if (!p || p->ad || p->state == Open::Offered) return;
            if (reward && p->state != Open::Showing) return;
            p->ad = true;
            p->state = Open::Showing;
            p->waited = 0;
            if (reward) {
                if (rewarded_) rewarded_->onRewardedVideoShown();
            } else if (interstitial_) {
                interstitial_->onInterstitialShown();
            }
            return;
        case PlacementEvent::AfterAd:
            if (onScreen_ == id) onScreen_ = 0;
            if (p && p->state == Open::Showing) {
                p->after = true;
                p->waited = 0;
            }
            return;
        case PlacementEvent::AdViewed:
            // The reward is paid here, at most once: `viewed` blocks a repeat and an earlier
            // dismissal blocks it altogether. end sees the flag and does not pay again.
            if (!p || !reward || p->state != Open::Showing || p->viewed || p->dismissed) return;
            p->viewed = true;
            if (rewarded_) rewarded_->onRewardedVideoFinished(1.0, "reward");
            return;
        case PlacementEvent::AdDismissed:
            if (p && reward && p->state == Open::Showing && !p->viewed) p->dismissed = true;
            return;
        case PlacementEvent::BreakDone:
            if (onScreen_ == id) onScreen_ = 0;
            if (p) end(*p, reward, status);
            return;
    }
}

// The placement is over; the listeners hear how, with the adapter already as it stays.
void PlacementAdNetwork::end(Placement& open, bool reward, BreakStatus status) {
    // Work from a copy: a listener called below may call show, which can refill the slot that
    // `open` refers to.
    const Placement p = open;
    open = Placement{};
    if (onScreen_ == p.id) onScreen_ = 0;
    if (reward && p.state != Open::Showing) {
        // Declined before the player asked for it: try again later, less often while it declines.
        retryIn_ = retryDelay_;
        // Declines in a row wait 2, 4, 8, 16, 32 and then 60 s: doubling 32 gives 64, which the
        // cap cuts to 60.
        retryDelay_ = std::min(retryDelay_ * 2, kRetryMaxSeconds);
        if (rewarded_) rewarded_->onRewardedVideoFailedToLoad();
        return;
    }
    if (reward && rewarded_) {
        // Paid only for a video the player asked for and did not close early; once.
        const bool viewed = p.viewed || (status == BreakStatus::Viewed && !p.dismissed);
        // A Viewed status pays even if AdViewed never came; if it did come, event has already paid
        // and only the close is reported.
        if (viewed && !p.viewed) rewarded_->onRewardedVideoFinished(1.0, "reward");
        if (viewed) rewarded_->onRewardedVideoClosed(true);
        else if (p.ad || p.dismissed || status == BreakStatus::Dismissed) rewarded_->onRewardedVideoClosed(false);
        else rewarded_->onRewardedVideoShowFailed();
    } else if (!reward && interstitial_) {
        if (p.ad) interstitial_->onInterstitialClosed();
        else interstitial_->onInterstitialDeclined();
    }
    retryDelay_ = kRetrySeconds;
    if (!unavailable_) openReward();
}

void PlacementAdNetwork::tick(double seconds) {
    if (seconds <= 0 || unavailable_) return;
    // Frees the screen after 180 s even when no slot holds that ad, since canShow refuses
    // everything while onScreen_ is set.
    if (onScreen_ != 0 && (onScreenFor_ += seconds) >= kAdSeconds) onScreen_ = 0;
    if (reward_.state == Open::Waiting && (reward_.waited += seconds) >= kOfferWaitSeconds) {
        reward_ = Placement{};
        openReward();
    }
    // Each step restarts `waited`, so the limits do not add up: an interstitial has 10 s to start,
    // then 180 s to finish, then 5 s to report BreakDone.
    auto limit = [](const Placement& p) { return p.after ? kDoneSeconds : p.ad ? kAdSeconds : kAnswerSeconds; };
    if (reward_.state == Open::Showing && (reward_.waited += seconds) >= limit(reward_))
        end(reward_, true, BreakStatus::Timeout);
    if (interstitialPlacement_.state != Open::None &&
        (interstitialPlacement_.waited += seconds) >= limit(interstitialPlacement_))
        end(interstitialPlacement_, false, BreakStatus::Timeout);
    // Last, so a placement opened now starts its wait from now.
    if (retryIn_ >= 0 && (retryIn_ -= seconds) <= 0) {
        retryIn_ = -1;
        openReward();
    }
}

void PlacementAdNetwork::setSound(bool on) {
    sound_ = on;
    // While an ad is asked for or shown the game is muted for it: that is not the game's sound.
    if (!started_ || onScreen_ != 0 || reward_.state == Open::Showing || interstitialPlacement_.state != Open::None)
        return;
    // Compared with what was last sent, not last asked for: a change held back during an ad goes
    // out with the next setSound call after it.
    if (on == soundSent_) return;
    soundSent_ = on;
    send({PlacementCommand::Kind::Sound, 0, {}, {}, on, false});
}

void PlacementAdNetwork::setPersonalised(bool on) {
    personalised_ = on;
    if (!started_ || on == personalisedSent_) return;
    personalisedSent_ = on;
    send({PlacementCommand::Kind::Personalised, 0, {}, {}, on, false});
}

}  // namespace th
