/*
 * Feeds small time steps to a simulated ad network and checks when an ad may be shown and which
 * listener events come out, in which order. One EventLog is usually installed as both listeners,
 * so rewarded and interstitial events land in a single ordered list. The tests move time forward
 * through update, mostly by way of run, and start, end or fail ads by direct calls. A listener has
 * to be set before the moment whose events a test wants to see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/demo_ads.hpp"

namespace th {
namespace {

// Writes down every event, in order, as a short word.
struct EventLog : RewardedVideoListener, InterstitialListener {
    // Shared by both listener interfaces, so a comparison also fixes the order between the two
    // kinds of ad, not just within one.
    std::vector<std::string> events;
    void onRewardedVideoLoaded(bool) override { events.push_back("r.loaded"); }
    void onRewardedVideoFailedToLoad() override { events.push_back("r.loadFailed"); }
    void onRewardedVideoShown() override { events.push_back("r.shown"); }
    void onRewardedVideoShowFailed() override { events.push_back("r.showFailed"); }
    void onRewardedVideoFinished(double, std::string_view) override { events.push_back("r.finished"); }
    // The flag is kept in the word because it tells a watched video from one closed early.
    void onRewardedVideoClosed(bool finished) override {
        events.push_back(finished ? "r.closed(true)" : "r.closed(false)");
    }
    void onRewardedVideoExpired() override { events.push_back("r.expired"); }
    void onRewardedVideoClicked() override { events.push_back("r.clicked"); }
    void onInterstitialLoaded(bool) override { events.push_back("i.loaded"); }
    void onInterstitialFailedToLoad() override { events.push_back("i.loadFailed"); }
    void onInterstitialShown() override { events.push_back("i.shown"); }
    void onInterstitialShowFailed() override { events.push_back("i.showFailed"); }
    void onInterstitialClosed() override { events.push_back("i.closed"); }
    void onInterstitialDeclined() override { events.push_back("i.declined"); }
    void onInterstitialClicked() override { events.push_back("i.clicked"); }
    void onInterstitialExpired() override { events.push_back("i.expired"); }
};

constexpr AdTypeSet kBoth{.interstitial = true, .rewardedVideo = true};

// Adds one half before truncating, so the step count is rounded: 1.99 s at 60 fps is 119.4, giving
// 119 steps, and 0.01 s is 0.6, giving 1. Together they make exactly the 120 steps of 2 s.
void run(DemoAdNetwork& n, double seconds, int fps = 60) {
    for (int i = 0; i < static_cast<int>(seconds * fps + 0.5); ++i) n.update(1.0 / fps);
}

TEST(DemoAds, LoadsAfterTheDelayOnceInitialised) {
    DemoAdNetwork n;
    EventLog log;
    n.setRewardedVideoListener(&log);
    n.setInterstitialListener(&log);
    // Time spent before initialize must not count towards the load delay, or the check at 1.99 s
    // below would already find an ad.
    run(n, 3);
    EXPECT_FALSE(n.canShow(AdType::RewardedVideo)) << "nothing loads before initialisation";
    n.initialize("key", kBoth);
    run(n, 1.99);
    EXPECT_FALSE(n.canShow(AdType::RewardedVideo));
    EXPECT_FALSE(n.canShow(AdType::Interstitial));
    run(n, 0.01);
    EXPECT_TRUE(n.canShow(AdType::RewardedVideo));
    EXPECT_TRUE(n.canShow(AdType::Interstitial));
    // Both ads become ready in the same update, and the interstitial is reported first.
    EXPECT_EQ(log.events, (std::vector<std::string>{"i.loaded", "r.loaded"}));
    EXPECT_EQ(n.state()["appKey"], "key");
}

TEST(DemoAds, DeliversTheEventsInTheRealOrder) {
    // Fail ends an ad that was already on screen, while FailingShows makes show itself fail, so no
    // shown event comes first.
    enum class End { Finish, Close, Fail, FailingShows };
    struct Case {
        AdType type;
        End end;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {AdType::RewardedVideo, End::Finish, {"r.shown", "r.finished", "r.closed(true)"}},
        {AdType::RewardedVideo, End::Close, {"r.shown", "r.closed(false)"}},
        {AdType::RewardedVideo, End::Fail, {"r.shown", "r.showFailed"}},
        {AdType::RewardedVideo, End::FailingShows, {"r.showFailed"}},
        {AdType::Interstitial, End::Finish, {"i.shown", "i.closed"}},
        {AdType::Interstitial, End::Close, {"i.shown", "i.closed"}},
        {AdType::Interstitial, End::Fail, {"i.shown", "i.showFailed"}},
        {AdType::Interstitial, End::FailingShows, {"i.showFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(adTypeName(c.type)) + " case " + std::to_string(static_cast<int>(c.end)));
        DemoAdNetwork n;
        EventLog log;
        n.initialize("key", kBoth);
        n.setRewardedVideoListener(&log);
        n.setInterstitialListener(&log);
        run(n, 2);
        // Drops the two loaded events, leaving only what the show and its ending produce.
        log.events.clear();
        n.setFailShows(c.end == End::FailingShows);
        n.show(c.type);
        if (c.end != End::FailingShows) {
            EXPECT_EQ(n.onScreen(), c.type);
            EXPECT_FALSE(n.canShow(AdType::RewardedVideo)) << "one ad at a time";
            EXPECT_FALSE(n.canShow(AdType::Interstitial)) << "one ad at a time";
            // Outlasts the countdown. Reaching zero does not take the ad down; one of the calls
            // below has to.
            run(n, 10);
            EXPECT_EQ(n.secondsLeft(), 0.0);
            EXPECT_EQ(n.onScreen(), c.type) << "the ad stays until it is finished or closed";
        }
        if (c.end == End::Finish) {
            EXPECT_TRUE(n.finish());
        } else if (c.end == End::Close) {
            EXPECT_TRUE(n.close());
        } else if (c.end == End::Fail) {
            EXPECT_TRUE(n.fail());
        }
        EXPECT_EQ(log.events, c.events);
        EXPECT_FALSE(n.onScreen());
        // The calls are chained with ||, so the next is tried only if the one before returned
        // false; the check passes only when all three refuse.
        EXPECT_FALSE(n.finish() || n.close() || n.fail()) << "nothing left on screen";
        // The spent ad is replaced after the load delay.
        EXPECT_FALSE(n.canShow(c.type));
        run(n, 2);
        EXPECT_TRUE(n.canShow(c.type));
    }
}

TEST(DemoAds, FillDecidesWhetherAnAdLoads) {
    // The first entry belongs to the interstitial and the second to the rewarded video, as the
    // checks below show.
    DemoAdNetwork n(DemoAdConfig{.fill = {true, false}});
    EventLog log;
    n.setRewardedVideoListener(&log);
    n.initialize("key", kBoth);
    run(n, 5);
    EXPECT_FALSE(n.canShow(AdType::RewardedVideo));
    EXPECT_TRUE(n.canShow(AdType::Interstitial));
    // One failure in five seconds, although the load delay passed more than once: the failed load
    // is not reported again. No interstitial listener is set, so its load leaves no word here.
    EXPECT_EQ(log.events, std::vector<std::string>{"r.loadFailed"});
    n.show(AdType::RewardedVideo);  // asked anyway: it fails, nothing goes on screen
    EXPECT_FALSE(n.onScreen());
    n.setFill(AdType::RewardedVideo, true);
    EXPECT_TRUE(n.canShow(AdType::RewardedVideo)) << "fill on: loaded at once";
    // Turning fill off also takes away an ad that had already loaded.
    n.setFill(AdType::Interstitial, false);
    EXPECT_FALSE(n.canShow(AdType::Interstitial));
    EXPECT_EQ(log.events, (std::vector<std::string>{"r.loadFailed", "r.showFailed", "r.loaded"}));
}

TEST(DemoAds, CountdownChangesTheRevisionEachWholeSecond) {
    // With no load delay, show works right after initialize, without any update between them.
    DemoAdNetwork n(DemoAdConfig{.loadSeconds = 0});
    n.initialize("key", kBoth);
    n.show(AdType::RewardedVideo);
    EXPECT_EQ(n.state()["onScreen"]["secondsLeft"], 5);
    uint64_t r = n.revision();
    run(n, 0.5);
    // The revision holds still while the displayed number does, so half a second of countdown is
    // no visible change.
    EXPECT_EQ(n.revision(), r);
    EXPECT_EQ(n.state()["onScreen"]["secondsLeft"], 5);  // 4.5 s left shows as 5
    run(n, 0.5);
    // Another 30 steps bring 4.5 s down to 4, the shown number drops, and the revision must have
    // moved with it.
    EXPECT_EQ(n.state()["onScreen"]["secondsLeft"], 4);
    EXPECT_GT(n.revision(), r);
    // The flag selects the Russian text when true and the English one when false.
    EXPECT_EQ(demoAdTexts(true, 4).countdown, "Осталось 4 с");
    EXPECT_EQ(demoAdTexts(false, 4).countdown, "Ends in 4 s");
}

TEST(DemoAds, NoAdServiceNeverShows) {
    NoAdService n;
    EventLog log;
    n.setRewardedVideoListener(&log);
    n.setInterstitialListener(&log);
    n.initialize("key", kBoth);
    n.update(100);
    EXPECT_FALSE(n.canShow(AdType::RewardedVideo));
    EXPECT_FALSE(n.canShow(AdType::Interstitial));
    n.show(AdType::RewardedVideo);
    n.show(AdType::Interstitial);
    // Each show is answered with a failure at once, so a game waiting for the outcome is not left
    // hanging. Neither initialize nor the long update reported a load or a failed load.
    EXPECT_EQ(log.events, (std::vector<std::string>{"r.showFailed", "i.showFailed"}));
}

}  // namespace
}  // namespace th
