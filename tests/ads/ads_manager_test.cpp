// The ad adapter on the real game with the demonstration network: initialisation per platform,
// the audio around an ad, and which endings of a rewarded video grant its reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/reward_tags.hpp"
#include "platform/misuse.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::device;
using test::TestGame;

const std::string kContent = test::contentDir("small");

// A game past the loading screen on an Android phone, with both ad types loaded and the
// level-up window open.
struct AdGame {
    TestGame t{device(PlatformKind::Android), kContent};
    float reward = 0;

    explicit AdGame(int zvuk = 1, int music = 1) {
        t.store.setInt("Zvuk", zvuk);
        t.store.setInt("Music", music);
        t.startPlaying();
        g().LvlUpInt = g().IntToLvlUp - 1;
        g().LvlTap();
        reward = g().MoneyKoef;
    }
    MainScript& g() { return t.g(); }
    void tap(const std::string& button) { test::tap(t, button); }
};

TEST(AdsManager, InitialisesTheServiceOnlyOnAndroidAndIos) {
    struct Case {
        PlatformKind platform;
        bool initialised;
        const char* keyMember;
    };
    const Case cases[] = {
        {PlatformKind::Android, true, "AppKeyAndroid"},
        {PlatformKind::Ios, true, "AppKeyIos"},
        {PlatformKind::Other, false, nullptr},
    };
    for (const Case& c : cases) {
        TestGame t(device(c.platform), kContent);
        t.startPlaying();
        MainScript& g = t.g();
        SCOPED_TRACE(c.keyMember ? c.keyMember : "other");
        EXPECT_EQ(g.ADS_SC.initialisations, 1);
        EXPECT_EQ(t.ads.initialised(), c.initialised);
        nlohmann::json s = t.ads.state();
        if (c.initialised) {
            std::string key = nlohmann::json::parse(*t.app->field("ADS_SC")).at(c.keyMember).get<std::string>();
            EXPECT_EQ(key.size(), 48u);
            EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
            EXPECT_EQ(s["appKey"], key);
            EXPECT_EQ(s["muteWithCalls"], true);
            EXPECT_EQ(s["types"], nlohmann::json({"interstitial", "rewarded"}));
        }
        // Uninitialised, the network has nothing to show: the rewarded request only notifies.
        g.AdsString = "LvlUpX2";
        g.ADS_SC.RewardAdsShow();
        EXPECT_EQ(t.ads.onScreen().has_value(), c.initialised);
        EXPECT_EQ(g.Nehvatka_Text.text(), c.initialised ? "" : "Wait for the ad to load");
    }
}

TEST(AdsManager, OnlyAVideoWatchedToTheEndDoublesTheLevelReward) {
    enum class End { Finish, Close, Fail, FailingShow };
    struct Case {
        const char* name;
        End end;
        bool rewarded;
    };
    const Case cases[] = {
        {"watched to the end", End::Finish, true},
        {"closed early", End::Close, false},
        {"failed on screen", End::Fail, false},
        {"failed to start", End::FailingShow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGame a;
        MainScript& g = a.g();
        a.t.ads.setFailShows(c.end == End::FailingShow);
        a.tap("LvlUpX2Button");
        EXPECT_EQ(g.AdsString, "LvlUpX2");
        if (c.end != End::FailingShow) {
            ASSERT_EQ(a.t.ads.onScreen(), AdType::RewardedVideo);
            EXPECT_EQ(g.GameMelody.volume(), 0.0f);
            EXPECT_EQ(g.Zvuk, 0);
            EXPECT_TRUE(g.ADS_SC.zvukVkl);
            a.t.advance(6);  // the countdown runs out; the ad waits for the player
            EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active"));
        }
        if (c.end == End::Finish) a.t.ads.finish();
        if (c.end == End::Close) a.t.ads.close();
        if (c.end == End::Fail) a.t.ads.fail();

        EXPECT_EQ(g.GameMelody.volume(), 0.85f);
        EXPECT_EQ(g.Zvuk, 1);
        EXPECT_FALSE(g.ADS_SC.rewardfinish_Bool);
        EXPECT_EQ(g.MoneyKoef, c.rewarded ? 2 * a.reward : a.reward);
        EXPECT_EQ(g.LvlUpMenuAnimator.getBool("Active"), !c.rewarded);
        EXPECT_EQ(g.MoneyPrizeMenuAnimator.getBool("Active"), c.rewarded);
        EXPECT_EQ(g.RewardSound.plays(), 1u) << "the doubling plays no sound of its own (one is the level-up's)";
        EXPECT_EQ(g.Nehvatka_Text.text(), "");
        // The silencing lives in memory only.
        EXPECT_EQ(a.t.store.getInt("Zvuk"), 1);
    }
}

TEST(AdsManager, SettingsThatWereOffStayOffAfterTheAd) {
    struct Case {
        int zvuk, music;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE("Zvuk " + std::to_string(c.zvuk) + ", Music " + std::to_string(c.music));
        AdGame a(c.zvuk, c.music);
        MainScript& g = a.g();
        const float volume = g.GameMelody.volume();
        a.tap("LvlUpX2Button");
        EXPECT_EQ(g.Zvuk, 0);
        EXPECT_EQ(g.ADS_SC.zvukVkl, c.zvuk == 1);
        a.t.ads.finish();
        EXPECT_EQ(g.Zvuk, c.zvuk);
        EXPECT_EQ(g.GameMelody.volume(), c.music == 1 ? 0.85f : volume) << "music off: the volume is not touched";
        EXPECT_EQ(g.MoneyKoef, 2 * a.reward);
    }
}

TEST(AdsManager, AWatchedVideoPostponesADueInterstitialBeforeTheReward) {
    for (int due : {1, 0}) {
        SCOPED_TRACE("AdsReady " + std::to_string(due));
        AdGame a;
        MainScript& g = a.g();
        g.AdsReady = due;
        a.tap("LvlUpX2Button");
        // The doubled level-up reward opens the coin prize window.
        a.t.ads.finish();
        EXPECT_EQ(TH_RUNNING_OF(g.routines(), MainScript, AdsReady30secIE), due == 1);
        EXPECT_TRUE(g.MoneyPrizeMenuAnimator.getBool("Active"));
    }
    // Closed early, a due interstitial stays due.
    AdGame a;
    a.g().AdsReady = 1;
    a.tap("LvlUpX2Button");
    a.t.ads.close();
    EXPECT_FALSE(TH_RUNNING_OF(a.g().routines(), MainScript, AdsReady30secIE));
}

TEST(AdsManager, OnlyTheTagCurrentWhenTheVideoEndsIsRewarded) {
    AdGame a;
    MainScript& g = a.g();
    a.t.ads.setFill(AdType::RewardedVideo, false);
    a.tap("LvlUpX2Button");
    EXPECT_EQ(g.Nehvatka_Text.text(), "Wait for the ad to load");
    EXPECT_FALSE(a.t.ads.onScreen());
    EXPECT_EQ(g.Zvuk, 1) << "no ad, no silencing";

    // A second request overwrites the tag; its video is the one that plays (and the double
    // income it asks for grants nothing, its window being closed).
    a.t.ads.setFill(AdType::RewardedVideo, true);
    g.AdsString = tagText(RewardTag::DoubleMoneyAds);
    g.ADS_SC.RewardAdsShow();
    a.t.ads.finish();
    EXPECT_EQ(g.MoneyKoef, a.reward);
    EXPECT_EQ(g.DM_Koef, 0);
    EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.AdsString, "DoubleMoneyAds") << "the tag is never cleared";

    // Once the next video has loaded, asking again with the window's own tag doubles it.
    a.t.advance(2);
    a.tap("LvlUpX2Button");
    a.t.ads.finish();
    EXPECT_EQ(g.MoneyKoef, 2 * a.reward);
}

std::vector<std::string> g_misuse;
void recordMisuse(std::string_view message) { g_misuse.emplace_back(message); }

// A text that names no reward (a request that set none, a misspelt or edited tag) is a mistake
// in the game: it is reported, and the watched video grants nothing and changes nothing.
TEST(AdsManager, AVideoWatchedForATextThatIsNoTagIsReportedAndGrantsNothing) {
    struct Case {
        const char* tag;
        bool known;
    };
    const Case cases[] = {
        {"", false}, {"NoSuchReward", false}, {"lvlUpX2", false}, {"LvlUpX2 ", false}, {"LvlUpX2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.tag + "\"");
        AdGame a;
        MainScript& g = a.g();
        g_misuse.clear();
        MisuseHandler previous = setMisuseHandler(recordMisuse);
        const auto before = a.t.store.values();
        const uint64_t flushes = a.t.store.flushes();
        g.AdsString = c.tag;
        g.ADS_SC.RewardAdsShow();
        ASSERT_TRUE(a.t.ads.onScreen().has_value());
        a.t.ads.finish();
        setMisuseHandler(previous);
        if (c.known) {
            EXPECT_TRUE(g_misuse.empty());
            EXPECT_EQ(g.MoneyKoef, 2 * a.reward);
            continue;
        }
        ASSERT_EQ(g_misuse.size(), 1u);
        EXPECT_NE(g_misuse[0].find(std::string("\"") + c.tag + "\" is no reward tag"), std::string::npos)
            << g_misuse[0];
        EXPECT_EQ(g.MoneyKoef, a.reward);
        EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active")) << "the level-up still waits with its reward";
        EXPECT_TRUE(a.t.store.values() == before) << "nothing stored";
        EXPECT_EQ(a.t.store.flushes(), flushes);
    }
}

TEST(AdsManager, InterstitialLowersTheDueFlagAndRestartsTheLongTimerWhenClosed) {
    enum class End { Finish, Close, Fail, NotLoaded };
    struct Case {
        const char* name;
        End end;
        int adsReadyAfter;
        bool longTimer;
    };
    const Case cases[] = {
        {"played to its end", End::Finish, 0, true},
        {"closed", End::Close, 0, true},
        {"failed", End::Fail, 0, false},
        {"none loaded", End::NotLoaded, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGame a;
        MainScript& g = a.g();
        if (c.end == End::NotLoaded) a.t.ads.setFill(AdType::Interstitial, false);
        g.AdsReady = 1;
        g.AdsString = "LvlUpX2";  // the tag of an earlier rewarded ad, still set
        g.ADS_SC.InterserstitalAdsShow();
        if (c.end != End::NotLoaded) {
            EXPECT_EQ(a.t.ads.onScreen(), AdType::Interstitial);
            EXPECT_EQ(g.Zvuk, 0);
            EXPECT_EQ(g.AdsReady, 0);
        }
        if (c.end == End::Finish) a.t.ads.finish();
        if (c.end == End::Close) a.t.ads.close();
        if (c.end == End::Fail) a.t.ads.fail();
        EXPECT_EQ(g.Zvuk, 1);
        EXPECT_EQ(g.GameMelody.volume(), 0.85f);
        EXPECT_EQ(g.AdsReady, c.adsReadyAfter);
        EXPECT_EQ(TH_RUNNING_OF(g.routines(), MainScript, AdsReady90secIE), c.longTimer);
        // An interstitial rewards nothing: the level-up window still waits with its reward.
        EXPECT_FALSE(g.MoneyPrizeMenuAnimator.getBool("Active"));
        EXPECT_TRUE(g.LvlUpMenuAnimator.getBool("Active"));
        EXPECT_EQ(g.MoneyKoef, a.reward);
    }
}

TEST(AdsManager, TheNetworkNoLongerCallsAGameThatEnded) {
    AdGame a;
    a.tap("LvlUpX2Button");
    a.t.app.reset();
    EXPECT_TRUE(a.t.ads.finish());  // a use after free here would stop the sanitised build
}

}  // namespace
}  // namespace th
