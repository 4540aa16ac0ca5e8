// The web's ad placement adapter: what it asks the page to call, and how each answer of the
// network (in any order, late, never, or for a placement already over) reaches the game.
#include "platform/placement_ads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace th {
namespace {

// Plays both the game and the page against a placement ad network: tests make the game's calls,
// feed in events by placement id, and compare the commands sent out and the listener events heard.
// Ids count up from 1, shared by reward offers and interstitials, and an ended placement's late
// events must reach no listener. Net joins the network to its two lists, and take empties them, so
// a check sees only what came since the last take. Waiting is simulated with tick, so time limits
// are reached without real delay.
struct Log : RewardedVideoListener, InterstitialListener {
    std::vector<std::string> events;
    void onRewardedVideoLoaded(bool) override { events.push_back("r.loaded"); }
    void onRewardedVideoFailedToLoad() override { events.push_back("r.loadFailed"); }
    void onRewardedVideoShown() override { events.push_back("r.shown"); }
    void onRewardedVideoShowFailed() override { events.push_back("r.showFailed"); }
    void onRewardedVideoFinished(double, std::string_view) override { events.push_back("r.finished"); }
    void onRewardedVideoClosed(bool) override { events.push_back("r.closed"); }
    void onRewardedVideoExpired() override {}
    void onRewardedVideoClicked() override {}
    void onInterstitialLoaded(bool) override {}
    void onInterstitialFailedToLoad() override {}
    void onInterstitialShown() override { events.push_back("i.shown"); }
    void onInterstitialShowFailed() override { events.push_back("i.showFailed"); }
    void onInterstitialClosed() override { events.push_back("i.closed"); }
    void onInterstitialDeclined() override { events.push_back("i.declined"); }
    void onInterstitialClicked() override {}
    void onInterstitialExpired() override {}
};

// Puts a command into one line so whole sequences compare as plain strings. A reward request with
// id 1 reads "break 1 reward reward": the kind of placement first, then its name.
std::string text(const PlacementCommand& c) {
    using K = PlacementCommand::Kind;
    auto onOff = [](bool on) { return on ? "on" : "off"; };
    switch (c.kind) {
        // Here on is the sound setting and consent travels beside it; in the two later commands on
        // holds the one setting that changed.
        case K::Start: return std::string("start sound ") + onOff(c.on) + " personalised " + onOff(c.personalised);
        case K::Sound: return std::string("sound ") + onOff(c.on);
        case K::Personalised: return std::string("personalised ") + onOff(c.on);
        case K::Break: return "break " + std::to_string(c.id) + " " + std::string(c.type) + " " + std::string(c.name);
        case K::ShowAd: return "show " + std::to_string(c.id);
    }
    return "?";
}

// Matches the plain function and context pointer the network is built with, so the context must
// point to a list of strings. The command is turned into text during the call, and the list keeps
// nothing of the command itself.
void record(void* log, const PlacementCommand& c) { static_cast<std::vector<std::string>*>(log)->push_back(text(c)); }

// A started, ready network with its first reward placement (1) open.
struct Net {
    // Declared before the network, as is the log, because it is given the addresses of both;
    // members are destroyed in reverse, so the two outlive it. For the same reason a Net must stay
    // where it was built.
    std::vector<std::string> commands;
    Log log;
    PlacementAdNetwork n{record, &commands};
    explicit Net(bool ready = true) {
        n.setRewardedVideoListener(&log);
        n.setInterstitialListener(&log);
        n.initialize("", AdTypeSet{true, true});
        // Passing false stops after the start command, as if the page's script had not answered
        // yet.
        if (ready) n.event(PlacementEvent::Ready);
    }
    // The commands and events since the last call.
    std::vector<std::string> take() {
        // Commands come first and events after them, whatever the real order was, so a result says
        // nothing about which of the two kinds happened earlier.
        std::vector<std::string> out = commands;
        out.insert(out.end(), log.events.begin(), log.events.end());
        commands.clear();
        log.events.clear();
        return out;
    }
};

using V = std::vector<std::string>;

TEST(PlacementAds, StartsOnceWithTheGameSoundAndConsentThenKeepsOneRewardPlacementOpen) {
    std::vector<std::string> commands;
    PlacementAdNetwork n(record, &commands);
    // Settings made before initialize are held back and travel in the start command, which is also
    // why the second initialize adds nothing.
    n.setSound(false);
    n.setPersonalised(true);
    EXPECT_TRUE(commands.empty()) << "nothing reaches the network before the game initialises it";
    n.initialize("", {});
    n.initialize("", {});
    EXPECT_EQ(commands, V({"start sound off personalised on"}));
    EXPECT_FALSE(n.canShow(AdType::RewardedVideo));
    EXPECT_FALSE(n.canShow(AdType::Interstitial)) << "not before the network says it is ready";
    n.event(PlacementEvent::Ready);
    EXPECT_EQ(commands.back(), "break 1 reward reward");
    // An interstitial needs only a ready network, whereas a rewarded video also needs an offer,
    // which arrives as BeforeReward for the open placement.
    EXPECT_TRUE(n.canShow(AdType::Interstitial));
    EXPECT_FALSE(n.canShow(AdType::RewardedVideo)) << "no offer yet";
    n.event(PlacementEvent::BeforeReward, 1);
    EXPECT_TRUE(n.canShow(AdType::RewardedVideo));

    // The settings pass on as they change; withdrawn consent at once.
    commands.clear();
    // Sound already went out as off in the start command, so this call sends nothing and the list
    // begins with "sound on".
    n.setSound(false);
    n.setSound(true);
    n.setPersonalised(false);
    EXPECT_EQ(commands, V({"sound on", "personalised off"}));
}

TEST(PlacementAds, EveryEndingOfARewardedVideoTheGameAskedFor) {
    struct Case {
        const char* name;
        std::vector<PlacementEvent> events;  // after showAdFn, for placement 1
        BreakStatus status;
        V heard;
    };
    using E = PlacementEvent;
    // Each row is played after the game has asked for the video, and the status follows as the
    // final BreakDone. A reward is due if AdViewed or the Viewed status arrives without an earlier
    // dismissal, and it is given once. An error after BeforeAd ends as a plain close, since the
    // game has already heard that the ad was shown.
    const Case cases[] = {
        {"watched", {E::BeforeAd, E::AdViewed, E::AfterAd}, BreakStatus::Viewed, {"r.shown", "r.finished", "r.closed"}},
        {"closed early", {E::BeforeAd, E::AdDismissed, E::AfterAd}, BreakStatus::Dismissed, {"r.shown", "r.closed"}},
        // The network's last word alone still counts, once, and never against a dismissal.
        {"viewed without adViewed",
         {E::BeforeAd, E::AfterAd},
         BreakStatus::Viewed,
         {"r.shown", "r.finished", "r.closed"}},
        {"dismissed, then a contradicting status",
         {E::BeforeAd, E::AdDismissed, E::AfterAd},
         BreakStatus::Viewed,
         {"r.shown", "r.closed"}},
        {"viewed twice",
         {E::BeforeAd, E::AdViewed, E::AdViewed, E::AdDismissed, E::AfterAd},
         BreakStatus::Viewed,
         {"r.shown", "r.finished", "r.closed"}},
        {"an error while on screen", {E::BeforeAd, E::AfterAd}, BreakStatus::Error, {"r.shown", "r.closed"}},
    };
    // No ad ever came for the tap: the show failed.
    const BreakStatus failed[] = {BreakStatus::NotReady,      BreakStatus::Timeout,         BreakStatus::Error,
                                  BreakStatus::NoAdPreloaded, BreakStatus::FrequencyCapped, BreakStatus::Ignored,
                                  BreakStatus::Other};
    // Builds a fresh network per case, makes the offer, taps, plays the events and then ends the
    // placement. The empty events list of the failing statuses means BreakDone comes straight
    // after the tap.
    auto run = [](const char* name, const std::vector<PlacementEvent>& events, BreakStatus status, const V& heard) {
        SCOPED_TRACE(std::string(name) + " / " + breakStatusText(status));
        Net t;
        t.n.event(PlacementEvent::BeforeReward, 1);
        t.take();
        t.n.show(AdType::RewardedVideo);
        // The tap uses up the offer already open under id 1 rather than opening another placement.
        EXPECT_EQ(t.take(), V({"show 1"}));
        for (PlacementEvent e : events) t.n.event(e, 1);
        t.n.event(PlacementEvent::BreakDone, 1, status);
        V expected = heard;
        // Goes to the front of the list because take returns commands before events.
        expected.insert(expected.begin(), "break 2 reward reward");  // the next offer is asked for at once
        V got = t.take();
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(t.n.adOnScreen());
        // A late echo of the finished placement reaches nothing.
        t.n.event(PlacementEvent::AdViewed, 1);
        t.n.event(PlacementEvent::BreakDone, 1, BreakStatus::Viewed);
        EXPECT_EQ(t.take(), V{});
    };
    for (const Case& c : cases) run(c.name, c.events, c.status, c.heard);
    // A failure heard here is the whole outcome: no shown before it and no closed after it.
    for (BreakStatus s : failed) run("no ad", {}, s, {"r.showFailed"});
}

TEST(PlacementAds, AnOfferTheNetworkWithdrawsOrNeverMakesIsNoAd) {
    Net t;
    t.take();
    // The placement ends before any offer was made. The game hears a failed load, and no new
    // request goes out yet, since the retry waits for time to pass.
    t.n.event(PlacementEvent::BreakDone, 1, BreakStatus::NoAdPreloaded);
    EXPECT_EQ(t.take(), V({"r.loadFailed"}));
    EXPECT_FALSE(t.n.canShow(AdType::RewardedVideo));
    // Asked again later, less often while the network keeps declining.
    t.n.tick(PlacementAdNetwork::kRetrySeconds - 0.5);
    EXPECT_EQ(t.take(), V{});
    // Completes one full kRetrySeconds together with the tick before.
    t.n.tick(0.5);
    EXPECT_EQ(t.take(), V({"break 2 reward reward"}));
    t.n.event(PlacementEvent::BreakDone, 2, BreakStatus::FrequencyCapped);
    t.take();
    // After the second refusal in a row the wait has doubled: one and a half times the base is
    // still too early, and the half added below makes it two.
    t.n.tick(PlacementAdNetwork::kRetrySeconds * 1.5);
    EXPECT_EQ(t.take(), V{});
    t.n.tick(PlacementAdNetwork::kRetrySeconds * 0.5);
    EXPECT_EQ(t.take(), V({"break 3 reward reward"}));

    // An offer that comes late still counts; one that never comes is asked for afresh.
    t.n.tick(PlacementAdNetwork::kOfferWaitSeconds - 1);
    // One second inside the wait limit, so placement 3 is still the open one and its offer is
    // accepted.
    t.n.event(PlacementEvent::BeforeReward, 3);
    EXPECT_TRUE(t.n.canShow(AdType::RewardedVideo));
    t.n.event(PlacementEvent::BreakDone, 3, BreakStatus::Other);
    // Placement 4 is asked for by the end of this tick, and the take below discards that request.
    // One base wait is enough again, so the offer that did come has cleared the longer delay built
    // up by the refusals.
    t.n.tick(PlacementAdNetwork::kRetrySeconds);
    t.take();
    // Nothing was heard about placement 4 for the full limit, so it is dropped and 5 is requested
    // in the same tick.
    t.n.tick(PlacementAdNetwork::kOfferWaitSeconds);
    EXPECT_EQ(t.take(), V({"break 5 reward reward"}));
    t.n.event(PlacementEvent::BeforeReward, 4);
    EXPECT_FALSE(t.n.canShow(AdType::RewardedVideo)) << "an offer for a placement given up counts for nothing";
}

TEST(PlacementAds, AnInterstitialGivesUpTheOfferAndIsShownDeclinedOrTimedOut) {
    struct Case {
        const char* name;
        std::vector<PlacementEvent> events;
        BreakStatus status;
        double waitFirst;  // page seconds before the end (which does not come when past a limit)
        V heard;
    };
    using E = PlacementEvent;
    // A row with a wait never sends its status; the placement has to end through a time limit
    // instead. The limits differ by stage: no answer at all, an ad that ended without a final
    // word, and an ad that began and never ended. Before BeforeAd an ending is reported as
    // declined, after it as closed.
    const Case cases[] = {
        {"shown", {E::BeforeAd, E::AfterAd}, BreakStatus::Viewed, 0, {"i.shown", "i.closed"}},
        {"frequency capped", {}, BreakStatus::FrequencyCapped, 0, {"i.declined"}},
        {"not preloaded", {}, BreakStatus::NoAdPreloaded, 0, {"i.declined"}},
        {"no answer", {}, BreakStatus::Other, PlacementAdNetwork::kAnswerSeconds, {"i.declined"}},
        {"afterAd but no adBreakDone",
         {E::BeforeAd, E::AfterAd},
         BreakStatus::Other,
         PlacementAdNetwork::kDoneSeconds,
         {"i.shown", "i.closed"}},
        {"an ad that never ends",
         {E::BeforeAd},
         BreakStatus::Other,
         PlacementAdNetwork::kAdSeconds,
         {"i.shown", "i.closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Net t;
        t.n.event(PlacementEvent::BeforeReward, 1);
        // Only the row named "shown" starts with that letter, so it alone uses the settings name,
        // which is requested as a browse placement; the other rows go out as next.
        t.n.setPlacementName(c.name[0] == 's' ? "SettingsClose" : "LvLUpMenuClose");
        t.take();
        ASSERT_TRUE(t.n.canShow(AdType::Interstitial));
        // The interstitial takes id 2 and costs the player the open reward offer, which was id 1.
        t.n.show(AdType::Interstitial);
        EXPECT_EQ(t.take(), V({c.name[0] == 's' ? "break 2 browse SettingsClose" : "break 2 next LvLUpMenuClose"}));
        EXPECT_FALSE(t.n.canShow(AdType::RewardedVideo)) << "the network ends the open offer";
        EXPECT_FALSE(t.n.canShow(AdType::Interstitial)) << "one at a time";
        for (PlacementEvent e : c.events) {
            t.n.event(e, 2);
            if (e == E::BeforeAd) {
                EXPECT_TRUE(t.n.adOnScreen());
            }
        }
        // The given-up offer's own ending and a late offer for it change nothing.
        t.n.event(PlacementEvent::BreakDone, 1, BreakStatus::Ignored);
        t.n.event(PlacementEvent::BeforeReward, 1);
        if (c.waitFirst > 0) {
            // Stops a hundredth of a second short of the limit, where all but the last expected
            // word must have been heard. For a never-ending ad that is "i.shown"; with no answer
            // the list is still empty. The 0.02 below then crosses the limit.
            t.n.tick(c.waitFirst - 0.01);
            EXPECT_EQ(t.take(), V(c.heard.begin(), c.heard.end() - 1)) << "not yet";
            t.n.tick(0.02);
        } else {
            t.n.event(PlacementEvent::BreakDone, 2, c.status);
        }
        V got = t.take();
        V expected = c.heard;
        // The words before the last were already taken in the check short of the limit, so only
        // the final one is left to expect.
        if (c.waitFirst > 0) expected.erase(expected.begin(), expected.end() - 1);
        // Once the interstitial is over, a reward placement is asked for again, now with id 3.
        expected.insert(expected.begin(), "break 3 reward reward");
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(t.n.adOnScreen());
        // For a row that timed out this is the network's own ending arriving late; for the others
        // it is a repeat. Neither may report a second ending.
        t.n.event(PlacementEvent::BreakDone, 2, BreakStatus::Viewed);
        EXPECT_EQ(t.take(), V{}) << "a late end of a placement over";
    }
}

TEST(PlacementAds, TheGameIsMutedAndPausedOnlyForItsAdAndTheSoundWaitsForIt) {
    Net t;
    t.n.event(PlacementEvent::BeforeReward, 1);
    // From this tap on, a change of sound counts as muting for the ad, even though BeforeAd has
    // not arrived yet.
    t.n.show(AdType::RewardedVideo);
    t.take();
    // While the ad has the game muted, the game's mute is not its sound setting.
    t.n.setSound(false);
    EXPECT_EQ(t.take(), V{});
    t.n.event(PlacementEvent::BeforeAd, 1);
    EXPECT_TRUE(t.n.adOnScreen());
    EXPECT_FALSE(t.n.canShow(AdType::Interstitial));
    t.n.event(PlacementEvent::AfterAd, 1);
    EXPECT_FALSE(t.n.adOnScreen()) << "afterAd resumes the game";
    t.n.event(PlacementEvent::BreakDone, 1, BreakStatus::Dismissed);
    t.take();
    // The mute during the ad was not stored as a setting, so the value last known to the network
    // is still on and there is nothing to send.
    t.n.setSound(true);
    EXPECT_EQ(t.take(), V{}) << "unchanged";

    // An ad from a placement that is over still covers the page: paused until it ends, or at the latest...
    t.n.event(PlacementEvent::BeforeAd, 1);
    EXPECT_TRUE(t.n.adOnScreen());
    // No AfterAd arrives, so the time limit alone releases the game.
    t.n.tick(PlacementAdNetwork::kAdSeconds);
    EXPECT_FALSE(t.n.adOnScreen()) << "...after the longest an ad may take";
}

TEST(PlacementAds, AScriptThatNeverLoadsIsNoNetworkForTheRun) {
    Net t(false);
    t.take();
    // This is final: the Ready after it is ignored, and a long wait brings no new request.
    t.n.event(PlacementEvent::Unavailable);
    t.n.event(PlacementEvent::Ready);
    t.n.tick(1000);
    EXPECT_EQ(t.take(), V{});
    EXPECT_FALSE(t.n.canShow(AdType::RewardedVideo));
    EXPECT_FALSE(t.n.canShow(AdType::Interstitial));
    // Asking anyway still gets an answer, so the game's own flow can continue.
    t.n.show(AdType::RewardedVideo);
    EXPECT_EQ(t.take(), V({"r.showFailed"}));

    // Gone while an ad was asked for: the player's tap ends as a failed show, the game unpaused.
    Net u;
    u.n.event(PlacementEvent::BeforeReward, 1);
    u.n.show(AdType::RewardedVideo);
    u.take();
    // No BreakDone will come for the open tap, so losing the network has to settle it as a failed
    // show.
    u.n.event(PlacementEvent::Unavailable);
    EXPECT_EQ(u.take(), V({"r.showFailed"}));
    EXPECT_EQ(breakStatusFromText("frequencyCapped"), BreakStatus::FrequencyCapped);
    // An unknown status word maps to Other, which ends an unanswered tap as a failed show like the
    // other failing statuses.
    EXPECT_EQ(breakStatusFromText("something new"), BreakStatus::Other);
}

}  // namespace
}  // namespace th
